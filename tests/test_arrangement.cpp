// Arrangements as data: where each pixel comes from through the flips, the
// attribute table's packing, nametable files and the project file.
#include "arrangement.h"
#include "json.h"
#include "project.h"

#include <QTest>

#include <string>

using namespace pw;

Q_DECLARE_METATYPE(ProjectProblem::Kind)

namespace {

Arrangement oneCell(bool flipH, bool flipV)
{
    Arrangement a = MakeFreeArrangement("a", 2, 1);
    a.cell(0, 0) = {5, flipH, flipV, 2};
    return a;
}

// A nametable whose cells and areas are all different, to see each land where it belongs.
Arrangement busyNametable()
{
    Arrangement a = MakeNametable("Title screen", 512);
    for (int i = 0; i < kNametableCells; ++i)
        a.cells[std::size_t(i)].tile = (i * 7) % 256;
    for (int i = 0; i < kAttributeAreas; ++i)
        a.areaPalettes[std::size_t(i)] = std::uint8_t((i * 5 + i / 16) % 4);
    return a;
}

std::string projectText(const std::string& arrangements)
{
    return "{\"format\": \"pixelwren-project\", \"version\": 1, \"arrangements\": [" + arrangements + "]}";
}

} // namespace

class TestArrangement : public QObject {
    Q_OBJECT

private slots:
    void pixelThroughFlips_data()
    {
        QTest::addColumn<bool>("flipH");
        QTest::addColumn<bool>("flipV");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("tileX");
        QTest::addColumn<int>("tileY");
        QTest::newRow("plain corner") << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("plain inside") << false << false << 2 << 5 << 2 << 5;
        QTest::newRow("h corner") << true << false << 0 << 0 << 7 << 0;
        QTest::newRow("h inside") << true << false << 2 << 5 << 5 << 5;
        QTest::newRow("v corner") << false << true << 0 << 0 << 0 << 7;
        QTest::newRow("v inside") << false << true << 2 << 5 << 2 << 2;
        QTest::newRow("hv corner") << true << true << 0 << 0 << 7 << 7;
        QTest::newRow("hv far corner") << true << true << 7 << 7 << 0 << 0;
        QTest::newRow("hv inside") << true << true << 2 << 5 << 5 << 2;
    }
    void pixelThroughFlips()
    {
        QFETCH(bool, flipH);
        QFETCH(bool, flipV);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, tileX);
        QFETCH(int, tileY);
        const Arrangement a = oneCell(flipH, flipV);
        const std::optional<TilePoint> point = ArrangementPixel(a, x, y);
        QVERIFY(point.has_value());
        QCOMPARE(*point, (TilePoint{5, tileX, tileY}));
        QCOMPARE(CellPixel(a, 0, 0, tileX, tileY), std::make_pair(x, y));
    }

    void pixelOutsideOrEmpty()
    {
        const Arrangement a = oneCell(false, false);
        QVERIFY(!ArrangementPixel(a, 8, 0)); // the empty cell
        QVERIFY(!ArrangementPixel(a, -1, 0));
        QVERIFY(!ArrangementPixel(a, 0, 8));
        QVERIFY(!ArrangementPixel(a, 16, 0));
    }

    void nametableCountsFromItsBase()
    {
        Arrangement a = MakeNametable("n", 700); // not on a pattern table: the one it lies in
        QCOMPARE(a.patternBase, 512);
        a.cell(3, 4).tile = 0x41;
        QCOMPARE(a.bankTile(3, 4), 512 + 0x41 + 1);
        QCOMPARE(*ArrangementPixel(a, 3 * 8 + 1, 4 * 8 + 2), (TilePoint{512 + 0x41 + 1, 1, 2}));
        // The four cells of an area share its set.
        a.areaPalettes[2 * kAttributeAreaWidth + 1] = 3;
        QCOMPARE(a.paletteOf(2, 4), 3);
        QCOMPARE(a.paletteOf(3, 5), 3);
        QCOMPARE(a.paletteOf(4, 4), 0);
        QCOMPARE(CellsShowingTile(a, 512 + 0x41 + 1), (std::vector<std::pair<int, int>>{{3, 4}}));
        QCOMPARE(CellsShowingTile(a, 512 + 1).size(), std::size_t(kNametableCells - 1));
    }

    void attributesPackAsTheNesReadsThem()
    {
        std::vector<std::uint8_t> areas(kAttributeAreas, 0);
        const auto area
            = [&](int x, int y) -> std::uint8_t& { return areas[std::size_t(y) * kAttributeAreaWidth + x]; };
        area(0, 0) = 1;
        area(1, 0) = 2;
        area(0, 1) = 3;
        area(1, 1) = 1;
        area(15, 14) = 3; // the last row is the upper half of a byte
        area(2, 0) = 2;
        const auto bytes = PackAttributes(areas);
        QCOMPARE(bytes[0], std::uint8_t(0b01'11'10'01));
        QCOMPARE(bytes[1], std::uint8_t(0b00'00'00'10));
        QCOMPARE(bytes[63], std::uint8_t(0b00'00'11'00));
        QCOMPARE(int(std::count(bytes.begin(), bytes.end(), 0)), 61);
        QCOMPARE(UnpackAttributes(bytes), areas);

        // The half row below the screen holds nothing: its bits are not kept.
        std::array<std::uint8_t, kAttributeBytes> below{};
        below[60] = 0xF0;
        QCOMPARE(PackAttributes(UnpackAttributes(below))[60], std::uint8_t(0));
    }

    void nametableFiles_data()
    {
        QTest::addColumn<bool>("atr");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("nam empty") << false << 0 << false;
        QTest::newRow("nam 959") << false << 959 << false;
        QTest::newRow("nam 960") << false << 960 << true;
        QTest::newRow("nam 1023") << false << 1023 << false;
        QTest::newRow("nam 1024") << false << 1024 << true;
        QTest::newRow("nam 1025") << false << 1025 << false;
        QTest::newRow("atr 63") << true << 63 << false;
        QTest::newRow("atr 64") << true << 64 << true;
        QTest::newRow("atr 65") << true << 65 << false;
    }
    void nametableFiles()
    {
        QFETCH(bool, atr);
        QFETCH(int, size);
        QFETCH(bool, taken);
        const Arrangement before = busyNametable();
        Arrangement a = before;
        std::vector<std::uint8_t> bytes(std::size_t(size), 0x21);
        const NametableFileProblem problem = atr ? LoadAtr(a, bytes) : LoadNam(a, bytes);
        QCOMPARE(!problem, taken);
        if (!taken) {
            QCOMPARE(problem.kind, NametableFileProblem::Kind::WrongSize);
            QCOMPARE(problem.size, std::size_t(size));
            QCOMPARE(a, before);
            return;
        }
        const bool cellsLoaded = !atr;
        const bool setsLoaded = atr || size == 1024;
        QCOMPARE(a.cells == before.cells, !cellsLoaded);
        QCOMPARE(a.areaPalettes == before.areaPalettes, !setsLoaded);
        if (setsLoaded)
            QCOMPARE(a.paletteOf(0, 0), 1); // 0x21: bits 0-1 are 01
    }

    void nametableSavesWhatItLoads()
    {
        const Arrangement a = busyNametable();
        const std::vector<std::uint8_t> nam = SaveNam(a, true);
        QCOMPARE(nam.size(), kNamWithAttributesBytes);
        QCOMPARE(SaveNam(a, false), std::vector<std::uint8_t>(nam.begin(), nam.begin() + 960));
        Arrangement back = MakeNametable("Title screen", 512);
        QVERIFY(!LoadNam(back, nam));
        QCOMPARE(back, a);
        Arrangement free = MakeFreeArrangement("f", 2, 2);
        QCOMPARE(LoadNam(free, nam).kind, NametableFileProblem::Kind::NotANametable);
    }

    void projectRoundTrips()
    {
        Project project;
        Arrangement hero = MakeFreeArrangement("Hero \"walking\"", 3, 2);
        hero.cell(0, 0) = {0x11, false, false, 0}; // written as the PPU numbers it: $10
        hero.cell(1, 0) = {0x12, true, false, 1};
        hero.cell(2, 1) = {0x40000, true, true, 7};
        project.arrangements.push_back(hero);
        project.arrangements.push_back(busyNametable());
        const std::string text = FormatProject(project);
        const std::optional<Project> back = ParseProject(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, project);
        QCOMPARE(FormatProject(*back), text);
        // One row of cells per line, so that a change to a cell changes one line.
        QVERIFY(text.find("        \"10 11h:1 .\",\n        \". . 3ffffhv:7\"\n") != std::string::npos);
        QVERIFY(text.find("\"patternBase\": \"$200\"") != std::string::npos);
        QVERIFY(project.find("Hero \"walking\"") != nullptr);
    }

    void damagedProjects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<ProjectProblem::Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("key");
        using Kind = ProjectProblem::Kind;
        const std::string free = R"({"name": "a", "kind": "free", "width": 2, "height": 1, "cells": ["01 02h"]})";
        const auto row = [](const std::string& text) { return QByteArray::fromStdString(text); };
        QTest::newRow("empty") << QByteArray() << Kind::NotJson << 1 << QByteArray();
        QTest::newRow("cut short") << row(projectText(free)).chopped(3) << Kind::NotJson << 1 << QByteArray();
        QTest::newRow("syntax on line 3") << QByteArray("{\n\"format\":\n x}") << Kind::NotJson << 3 << QByteArray();
        QTest::newRow("another program's JSON")
            << QByteArray("{\"format\": \"other\"}") << Kind::NotAProject << 1 << QByteArray();
        QTest::newRow("newer version") << QByteArray(
            R"({"format": "pixelwren-project", "version": 2, "arrangements": []})")
                                       << Kind::NewerVersion << 1 << QByteArray();
        QTest::newRow("fractional version")
            << QByteArray(R"({"format": "pixelwren-project", "version": 1.5, "arrangements": []})") << Kind::NotJson
            << 1 << QByteArray();
        QTest::newRow("too deep") << QByteArray(100000, '[') << Kind::NotJson << 1 << QByteArray();
        std::string s = free;
        QTest::newRow("width 65") << row(projectText(s.replace(s.find("\"width\": 2"), 10, "\"width\": 65")))
                                  << Kind::BadValue << 1 << QByteArray("width");
        s = free;
        QTest::newRow("row short") << row(projectText(s.replace(s.find("01 02h"), 6, "01"))) << Kind::BadValue << 1
                                   << QByteArray("cells");
        s = free;
        QTest::newRow("set 8") << row(projectText(s.replace(s.find("02h"), 3, "02:8"))) << Kind::BadValue << 1
                               << QByteArray("cells");
        s = free;
        QTest::newRow("not hex") << row(projectText(s.replace(s.find("02h"), 3, "0g"))) << Kind::BadValue << 1
                                 << QByteArray("cells");
        s = free;
        QTest::newRow("unknown kind") << row(projectText(s.replace(s.find("free"), 4, "sprite"))) << Kind::BadValue << 1
                                      << QByteArray("kind");
        QTest::newRow("duplicate name") << row(projectText(free + ",\n" + free)) << Kind::DuplicateName << 2
                                        << QByteArray();
        Project nametable;
        nametable.arrangements.push_back(MakeNametable("n", 0));
        std::string text = FormatProject(nametable);
        QTest::newRow("pattern base between tables") << row(text.replace(text.find("\"$00\""), 5, "\"$80\""))
                                                     << Kind::BadValue << 8 << QByteArray("patternBase");
        text = FormatProject(nametable);
        QTest::newRow("set 4 in an area") << row(text.replace(text.rfind("0000000000000000"), 16, "0000000000000004"))
                                          << Kind::BadValue << 56 << QByteArray("palettes");
    }
    void damagedProjects()
    {
        QFETCH(QByteArray, text);
        QFETCH(ProjectProblem::Kind, kind);
        QFETCH(int, line);
        QFETCH(QByteArray, key);
        ProjectProblem problem;
        QVERIFY(!ParseProject(std::string_view(text.constData(), std::size_t(text.size())), &problem));
        QCOMPARE(problem.kind, kind);
        QCOMPARE(problem.line, line);
        QCOMPARE(QByteArray::fromStdString(problem.key), key);
    }

    void jsonStringsKeepEveryCharacter()
    {
        const std::string name = "tab\t quote\" back\\ nul" + std::string(1, '\0') + " \xc3\xa9 \xf0\x9f\x90\xa6";
        json::Value v = json::Value::makeObject();
        v.add("name", json::Value::makeString(name));
        const std::optional<json::Value> back = json::Parse(json::Format(v));
        QVERIFY(back.has_value());
        QCOMPARE(back->find("name")->string, name);
        // Escapes another program may write: a pair for a character past 65,535.
        QCOMPARE(json::Parse(R"("\ud83d\udc26 \u00e9")")->string, std::string("\xf0\x9f\x90\xa6 \xc3\xa9"));
        QVERIFY(!json::Parse(R"("\udc26")"));
        QVERIFY(!json::Parse("\"line\nbreak\""));
    }
};

QTEST_APPLESS_MAIN(TestArrangement)
#include "test_arrangement.moc"
