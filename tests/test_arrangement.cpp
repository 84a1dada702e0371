// Arrangements as data: where each pixel comes from through the flips, the
// attribute table's packing, nametable files and the project file.
#include "arrangement.h"
#include "arrangementimage.h"
#include "project.h"
#include "projectfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace pw;

// Registering the code type lets damagedProjects_data give a QTest column of Status::Code. Without
// it, addColumn<Status::Code> would not compile.
Q_DECLARE_METATYPE(Status::Code)

namespace {

// Makes an arrangement two cells wide and one high in which only cell (0,0) is set, to tile 5 with
// the given flips and set 2. Cell (1,0) stays as MakeFreeArrangement left it, and
// pixelOutsideOrEmpty reads that as empty.
Arrangement oneCell(bool flipH, bool flipV)
{
    Arrangement a = MakeFreeArrangement("a", 2, 1);
    // The fields are tile, horizontal flip, vertical flip and palette set. pictureRoundTrips shows
    // the fourth one is the set: its set 5 lands as 5 * 4 in the picture's index.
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
    // Wraps one or more arrangement objects, already written as JSON, in a version-1 project.
    // damagedProjects_data and namesKeepEveryCharacter build their texts with it.
    return "{\"format\": \"pixelwren-project\", \"version\": 1, \"arrangements\": [" + arrangements + "]}";
}

// Four tiles whose every pixel differs from its mirror images, so that a flip
// shows in every pixel: tile t's pixel (x, y) is (x + 2y + t) % 4.
TileBank lopsidedBank()
{
    TileBank bank;
    // The loop below fills tiles 1 to 4 after a resize to four, so this bank is addressed from
    // tile 1.
    bank.resize(4);
    for (std::int32_t t = 1; t <= 4; ++t) {
        TilePixels p{};
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                p[pixelIndex(x, y)] = (x + 2 * y + t) % 4;
        bank.setPixels(t, p);
    }
    return bank;
}

SetDisplayColours setColours()
{
    SetDisplayColours colours{};
    for (int s = 0; s < kPaletteSetCount; ++s)
        for (int v = 0; v < 4; ++v)
            colours[std::size_t(s)][std::size_t(v)] = std::uint32_t(s * 0x200000 + v * 0x40 + 0x10);
    return colours;
}

// The picture as a paint program hands it back: one opaque colour a pixel.
std::vector<std::uint32_t> argbPixels(const ArrangementPicture& picture, const SetDisplayColours& colours)
{
    std::vector<std::uint32_t> argb;
    for (const std::uint8_t index : picture.indices)
        argb.push_back(index == kArrangementEmptyIndex ? 0u : 0xFF000000u | colours[index / 4u][index % 4u]);
    return argb;
}

SourceImage argbImage(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    SourceImage image;
    image.kind = SourceImage::Kind::Argb;
    image.width = width;
    image.height = height;
    // The image only points into the vector's storage, so the vector must outlive it. The rows are
    // packed with no padding: four bytes a pixel.
    image.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    image.bytesPerLine = std::size_t(width) * 4;
    return image;
}

} // namespace

class TestArrangement : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a pixel of the arrangement with the pixel of the tile it shows. A horizontal
    // flip mirrors x to 7 - x, so (2,5) reads (5,5). A vertical flip mirrors y the same way.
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
        // The test goes both ways: ArrangementPixel maps the arrangement's pixel to the tile's,
        // and CellPixel maps the tile's pixel back through cell (0,0).
        const Arrangement a = oneCell(flipH, flipV);
        const std::optional<TilePoint> point = ArrangementPixel(a, x, y);
        QVERIFY(point.has_value());
        // A free arrangement names the cell's tile 5 unchanged, unlike a nametable, which adds its
        // base and one.
        QCOMPARE(*point, (TilePoint{5, tileX, tileY}));
        QCOMPARE(CellPixel(a, 0, 0, tileX, tileY), std::make_pair(x, y));
    }

    void pixelOutsideOrEmpty()
    {
        const Arrangement a = oneCell(false, false);
        // Cases in order: x 8 falls in the unset second cell, -1 lies left of the arrangement, y 8
        // lies below its single row, and x 16 lies past its two cells.
        QVERIFY(!ArrangementPixel(a, 8, 0)); // the empty cell
        QVERIFY(!ArrangementPixel(a, -1, 0));
        QVERIFY(!ArrangementPixel(a, 0, 8));
        QVERIFY(!ArrangementPixel(a, 16, 0));
    }

    void nametableCountsFromItsBase()
    {
        // 700 comes down to 512, the start of the table it lies in.
        Arrangement a = MakeNametable("n", 700); // not on a pattern table: the one it lies in
        QCOMPARE(a.patternBase, 512);
        a.cell(3, 4).tile = 0x41;
        // A nametable's bank tile is the base plus the cell's byte plus one: 512 + 65 + 1 = 578.
        QCOMPARE(a.bankTile(3, 4), 512 + 0x41 + 1);
        // Pixel (25, 34) is pixel (1, 2) of cell (3, 4), which now shows tile 578.
        QCOMPARE(*ArrangementPixel(a, 3 * 8 + 1, 4 * 8 + 2), (TilePoint{512 + 0x41 + 1, 1, 2}));
        // The four cells of an area share its set.
        a.areaPalettes[2 * kAttributeAreaWidth + 1] = 3;
        // Each area covers two by two cells. Area (1,2) spans cells x 2-3 and y 4-5, so it holds
        // (2,4) and (3,5). Cell (4,4) falls in area (2,2), still set 0.
        QCOMPARE(a.paletteOf(2, 4), 3);
        QCOMPARE(a.paletteOf(3, 5), 3);
        QCOMPARE(a.paletteOf(4, 4), 0);
        // Every other cell still shows the pattern table's first tile.
        int showingFirst = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                showingFirst += a.bankTile(x, y) == 512 + 1;
        QCOMPARE(showingFirst, kNametableCells - 1);
    }

    // One byte holds two by two areas: top-left in bits 0-1, top-right in 2-3, bottom-left in 4-5
    // and bottom-right in 6-7. Each row of bytes covers two rows of areas.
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
        // The byte reads 01 11 10 01 from bit 7 down: area (1,1) = 1, (0,1) = 3, (1,0) = 2, (0,0)
        // = 1.
        QCOMPARE(bytes[0], std::uint8_t(0b01'11'10'01));
        QCOMPARE(bytes[1], std::uint8_t(0b00'00'00'10));
        // Area (15,14) goes to byte 7 * 8 + 7 = 63. Its row is even and its column odd, so it
        // takes the top-right bits 2-3.
        QCOMPARE(bytes[63], std::uint8_t(0b00'00'11'00));
        // Only bytes 0, 1 and 63 hold anything, so 61 of the 64 are zero.
        QCOMPARE(int(std::count(bytes.begin(), bytes.end(), 0)), 61);
        QCOMPARE(UnpackAttributes(bytes), areas);

        // The half row below the screen holds nothing: its bits are not kept.
        std::array<std::uint8_t, kAttributeBytes> below{};
        // 0xF0 sets bits 4-7 of byte 60, the lower pair of areas in the last byte row. No area row
        // lies there, so unpacking drops them and packing again gives zero.
        below[60] = 0xF0;
        QCOMPARE(PackAttributes(UnpackAttributes(below))[60], std::uint8_t(0));
    }

    // A .nam file is taken only at 960 bytes (cells) or 1024 (cells and the 64 attribute bytes). A
    // .atr file is taken only at 64. One byte either side is refused.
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
        const Status loaded = atr ? LoadAtr(a, bytes) : LoadNam(a, bytes);
        QCOMPARE(bool(loaded), taken);
        // A refused file reports its size in numbers[0] and leaves the arrangement exactly as it
        // was.
        if (!taken) {
            QCOMPARE(loaded.code, atr ? Status::Code::AttributeFileSize : Status::Code::NametableFileSize);
            QCOMPARE(loaded.numbers[0], std::int64_t(size));
            QCOMPARE(a, before);
            return;
        }
        const bool cellsLoaded = !atr;
        // Only a 1024-byte .nam carries attributes after its 960 cell bytes, so only it and a .atr
        // change the sets.
        const bool setsLoaded = atr || size == 1024;
        QCOMPARE(a.cells == before.cells, !cellsLoaded);
        QCOMPARE(a.areaPalettes == before.areaPalettes, !setsLoaded);
        if (setsLoaded)
            QCOMPARE(a.paletteOf(0, 0), 1); // 0x21: bits 0-1 are 01
    }

    void nametableSavesWhatItLoads()
    {
        const Arrangement a = busyNametable();
        // With attributes, the file is the 960 cell bytes followed by the attribute bytes. Without
        // them, it is that same prefix.
        const std::vector<std::uint8_t> nam = SaveNam(a, true);
        QCOMPARE(nam.size(), kNamWithAttributesBytes);
        QCOMPARE(SaveNam(a, false), std::vector<std::uint8_t>(nam.begin(), nam.begin() + 960));
        Arrangement back = MakeNametable("Title screen", 512);
        // The fresh nametable has the same name and base, so loading the full file makes it equal
        // to the original.
        QVERIFY(LoadNam(back, nam));
        QCOMPARE(back, a);
        Arrangement free = MakeFreeArrangement("f", 2, 2);
        // A free arrangement refuses a nametable file instead of taking its bytes.
        QCOMPARE(LoadNam(free, nam).code, Status::Code::NotANametable);
    }

    // A sprite of shared and flipped tiles comes back through a paint
    // program unchanged: every pixel lands in the tile it came from.
    void pictureRoundTrips()
    {
        const TileBank bank = lopsidedBank();
        Arrangement sprite = MakeFreeArrangement("s", 3, 2);
        sprite.cell(0, 0) = {1, false, false, 0};
        sprite.cell(1, 0) = {1, true, false, 0};
        sprite.cell(2, 0) = {2, false, true, 5};
        sprite.cell(0, 1) = {3, true, true, 7};
        sprite.cell(2, 1) = {9, false, false, 0}; // past the bank: shown empty
        const ArrangementPicture picture = RenderArrangement(sprite, bank);
        // Three by two cells of eight pixels give 24 by 16.
        QCOMPARE(picture.width, 24);
        QCOMPARE(picture.height, 16);
        // Index 8 * 24 + 8 is row 8, column 8: cell (1,1), which was never set.
        QCOMPARE(picture.indices[std::size_t(8 * 24 + 8)], kArrangementEmptyIndex);
        QCOMPARE(picture.indices[0], std::uint8_t((0 + 0 + 1) % 4));
        // Index 8 is cell (1,0)'s first pixel. Flipped horizontally, it shows tile 1's (7,0),
        // which is (7 + 0 + 1) % 4 = 0.
        QCOMPARE(picture.indices[8], std::uint8_t((7 + 0 + 1) % 4)); // flipped: its right edge first
        // Index 16 is cell (2,0), tile 2 flipped vertically, so it shows (0,7): (0 + 14 + 2) % 4 =
        // 0. Set 5 makes the index 20.
        QCOMPARE(picture.indices[16], std::uint8_t(5 * 4 + (0 + 14 + 2) % 4));

        const SetDisplayColours colours = setColours();
        const std::vector<std::uint32_t> argb = argbPixels(picture, colours);
        Result<ArrangementImport> imported = ImportArrangementPicture(sprite, argbImage(argb, 24, 16), colours, bank);
        QVERIFY(imported);
        const ArrangementImport& back = imported.value;
        QCOMPARE(back.approximated, 0);
        QCOMPARE(back.conflicts, 0);
        // The cells use tiles 1, 2 and 3, with tile 1 twice. Tile 9 lies past the bank and brings
        // nothing back.
        QCOMPARE(back.tiles.size(), std::size_t(3));
        for (const auto& [tile, pixels] : back.tiles)
            QCOMPARE(pixels, bank.pixels(tile));

        // The picture's own indices are taken as they are.
        std::array<std::uint32_t, kArrangementPictureColours> table{};
        SourceImage indexed;
        indexed.kind = SourceImage::Kind::Indexed;
        indexed.width = 24;
        indexed.height = 16;
        indexed.pixels = picture.indices.data();
        indexed.bytesPerLine = 24;
        indexed.palette = table.data(); // all one colour: only the indices can tell
        indexed.paletteSize = int(table.size());
        imported = ImportArrangementPicture(sprite, indexed, colours, bank);
        // back still refers to imported.value, so this loop checks the indexed import.
        for (const auto& [tile, pixels] : back.tiles)
            QCOMPARE(pixels, bank.pixels(tile));
    }

    void pictureConflictsAndStrayColours()
    {
        const TileBank bank = lopsidedBank();
        Arrangement a = MakeFreeArrangement("a", 2, 1);
        a.cell(0, 0) = {1, false, false, 0};
        a.cell(1, 0) = {1, false, false, 0};
        const SetDisplayColours colours = setColours();
        std::vector<std::uint32_t> argb = argbPixels(RenderArrangement(a, bank), colours);
        // The second copy disagrees in two pixels; one pixel of the first is off-colour.
        argb[8] = 0xFF000000u | colours[0][(std::size_t(argb[8] & 0xC0) / 0x40 + 1) % 4];
        argb[9 + 16] = 0xFF000000u | colours[0][(std::size_t(argb[9 + 16] & 0xC0) / 0x40 + 1) % 4];
        // Adding one gives a colour that is in no set, since every set colour has bits 0-3 clear.
        // The alpha is set first, and the low byte never exceeds 0xD1, so the + 1 does not reach
        // it.
        argb[1] = (argb[1] | 0xFF000000u) + 1;
        const ArrangementImport back = ImportArrangementPicture(a, argbImage(argb, 16, 8), colours, bank).value;
        QCOMPARE(back.conflicts, 2);
        QCOMPARE(back.approximated, 1);
        QCOMPARE(back.tiles.size(), std::size_t(1));
        // The returned tile matches the bank, so the off-colour pixel came back to its own value
        // and the first copy's pixels were kept.
        QCOMPARE(back.tiles[0].second, bank.pixels(1)); // the first cell won

        // The same pixels given as 8 by 16 do not match the 16 by 8 arrangement. The import is
        // refused and hands back no tiles.
        const Result<ArrangementImport> wrong = ImportArrangementPicture(a, argbImage(argb, 8, 16), colours, bank);
        QCOMPARE(wrong.status.code, Status::Code::PictureNotArrangementSize);
        QCOMPARE(wrong.status.numbers[2], std::int64_t(16));
        QVERIFY(wrong.value.tiles.empty());
    }

    void projectRoundTrips()
    {
        Project project;
        Arrangement hero = MakeFreeArrangement("Hero \"walking\"", 3, 2);
        // The row text checked below shows this cell as "10", the hero's other tile 0x12 as
        // "11h:1" and the tile 0x40000 as "3ffffhv:7". Set 0 is left out, and an unset cell is
        // written ".".
        hero.cell(0, 0) = {0x11, false, false, 0}; // written as the PPU numbers it: $10
        hero.cell(1, 0) = {0x12, true, false, 1};
        hero.cell(2, 1) = {0x40000, true, true, 7};
        project.arrangements.push_back(hero);
        project.arrangements.push_back(busyNametable());
        const std::string text = FormatProject(project);
        const Result<Project> back = ParseProject(text);
        QVERIFY(back);
        QCOMPARE(back.value, project);
        // Formatting the parsed project again gives the same text, so a file is not rewritten by
        // merely reading it.
        QCOMPARE(FormatProject(back.value), text);
        // One row of cells per line, so that a change to a cell changes one line.
        QVERIFY(text.find("        \"10 11h:1 .\",\n        \". . 3ffffhv:7\"\n") != std::string::npos);
        // The base 512 is written in hexadecimal as $200.
        QVERIFY(text.find("\"patternBase\": \"$200\"") != std::string::npos);
        QVERIFY(project.find("Hero \"walking\"") != nullptr);
    }

    // The project file beside the ROM: written whole, read back, and a damaged
    // one reported without being taken in part.
    void projectFileBesideTheFile()
    {
        QCOMPARE(ProjectFileFor(QStringLiteral("/roms/game.nes")), QStringLiteral("/roms/game.pixelwren"));
        // Only the last extension is replaced.
        QCOMPARE(ProjectFileFor(QStringLiteral("/roms/game.v2.chr")), QStringLiteral("/roms/game.v2.pixelwren"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.pixelwren"));
        // A project file that does not exist reads as success with no arrangements.
        const Result<Project> absent = ReadProjectFile(path);
        QVERIFY(absent);
        QVERIFY(absent.value.arrangements.empty());

        Project project;
        project.arrangements.push_back(busyNametable());
        QVERIFY(WriteProjectFile(path, project));
        const Result<Project> read = ReadProjectFile(path);
        QVERIFY(read);
        QCOMPARE(read.value, project);
        // Writing leaves no other file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("game.pixelwren")});

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bad value "arrangements": 7 sits on the text's fourth line, which numbers[0]
        // reports.
        file.write("{\n\"format\": \"pixelwren-project\",\n\"version\": 1,\n\"arrangements\": 7\n}\n");
        file.close();
        const Result<Project> damaged = ReadProjectFile(path);
        QCOMPARE(damaged.status.code, Status::Code::ProjectBadValue);
        QCOMPARE(damaged.status.numbers[0], std::int64_t(4));
        QVERIFY(damaged.value.arrangements.empty());
    }

    void damagedProjects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Status::Code>("kind");
        QTest::addColumn<int>("number"); // the line; a newer version's number
        QTest::addColumn<QByteArray>("quoted"); // the key of a bad value, the name two arrangements share
        using Kind = Status::Code;
        const std::string free = R"({"name": "a", "kind": "free", "width": 2, "height": 1, "cells": ["01 02h"]})";
        const auto row = [](const std::string& text) { return QByteArray::fromStdString(text); };
        QTest::newRow("empty") << QByteArray() << Kind::ProjectNotJson << 1 << QByteArray();
        QTest::newRow("cut short") << row(projectText(free)).chopped(3) << Kind::ProjectNotJson << 1 << QByteArray();
        QTest::newRow("syntax on line 3")
            << QByteArray("{\n\"format\":\n x}") << Kind::ProjectNotJson << 3 << QByteArray();
        QTest::newRow("another program's JSON")
            << QByteArray("{\"format\": \"other\"}") << Kind::NotAProject << 0 << QByteArray();
        QTest::newRow("newer version") << QByteArray(
            R"({"format": "pixelwren-project", "version": 2, "arrangements": []})")
                                       << Kind::ProjectNewerVersion << 2 << QByteArray();
        // A version that is not a whole number is reported as a JSON fault, not as a version.
        QTest::newRow("fractional version")
            << QByteArray(R"({"format": "pixelwren-project", "version": 1.5, "arrangements": []})")
            << Kind::ProjectNotJson << 1 << QByteArray();
        QTest::newRow("too deep") << QByteArray(100000, '[') << Kind::ProjectNotJson << 1 << QByteArray();
        std::string s = free;
        // Replacing width 2 with 65 is refused, and the key "width" is quoted.
        QTest::newRow("width 65") << row(projectText(s.replace(s.find("\"width\": 2"), 10, "\"width\": 65")))
                                  << Kind::ProjectBadValue << 1 << QByteArray("width");
        s = free;
        QTest::newRow("row short") << row(projectText(s.replace(s.find("01 02h"), 6, "01"))) << Kind::ProjectBadValue
                                   << 1 << QByteArray("cells");
        s = free;
        QTest::newRow("set 8") << row(projectText(s.replace(s.find("02h"), 3, "02:8"))) << Kind::ProjectBadValue << 1
                               << QByteArray("cells");
        s = free;
        QTest::newRow("not hex") << row(projectText(s.replace(s.find("02h"), 3, "0g"))) << Kind::ProjectBadValue << 1
                                 << QByteArray("cells");
        s = free;
        QTest::newRow("unknown kind") << row(projectText(s.replace(s.find("free"), 4, "sprite")))
                                      << Kind::ProjectBadValue << 1 << QByteArray("kind");
        QTest::newRow("duplicate name") << row(projectText(free + ",\n" + free)) << Kind::ProjectDuplicateName << 2
                                        << QByteArray("a");
        // The text's syntax is told before what it holds, wherever each lies.
        QTest::newRow("syntax after a bad value")
            << QByteArray("{\"format\": \"pixelwren-project\", \"version\": 1, \"arrangements\": [7],\n\"x\": tru}")
            << Kind::ProjectNotJson << 2 << QByteArray();
        // The format is checked before the version, though the version comes first in the text.
        QTest::newRow("format after a newer version")
            << QByteArray(R"({"version": 2, "arrangements": [], "format": "other"})") << Kind::NotAProject << 0
            << QByteArray();
        QTest::newRow("an arrangement that is no object")
            << row(projectText(free + ",\n7,\n" + free)) << Kind::ProjectBadValue << 2 << QByteArray("arrangements");
        // The first width, 0, is judged on its own; the later width 1 does not replace it.
        QTest::newRow("a later key does not mend the first")
            << row(projectText(R"({"name": "a", "kind": "free", "width": 0, "width": 1, "height": 1, "cells": ["."]})"))
            << Kind::ProjectBadValue << 1 << QByteArray("width");
        QTest::newRow("a row that is an array")
            << row(projectText(R"({"name": "a", "kind": "free", "width": 1, "height": 1, "cells": [["."]]})"))
            << Kind::ProjectBadValue << 1 << QByteArray("cells");
        Project nametable;
        nametable.arrangements.push_back(MakeNametable("n", 0));
        std::string text = FormatProject(nametable);
        QTest::newRow("pattern base between tables") << row(text.replace(text.find("\"$00\""), 5, "\"$80\""))
                                                     << Kind::ProjectBadValue << 8 << QByteArray("patternBase");
        text = FormatProject(nametable);
        QTest::newRow("set 4 in an area") << row(text.replace(text.rfind("0000000000000000"), 16, "0000000000000004"))
                                          << Kind::ProjectBadValue << 56 << QByteArray("palettes");
    }
    void damagedProjects()
    {
        QFETCH(QByteArray, text);
        QFETCH(Status::Code, kind);
        QFETCH(int, number);
        QFETCH(QByteArray, quoted);
        // The size is given explicitly, so every byte of the text is read, including any zero
        // byte.
        const Result<Project> read = ParseProject(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(read.status.code, kind);
        QCOMPARE(read.status.numbers[0], std::int64_t(number));
        QCOMPARE(read.status.quoted.empty() ? QByteArray() : QByteArray::fromStdString(read.status.quoted[0]), quoted);
        // A failed parse keeps no arrangement, not even those read before the fault.
        QVERIFY(read.value.arrangements.empty());
    }

    // Another program may write the members in any order, space them as it
    // likes and add its own: the project reads the same.
    void membersInAnyOrder()
    {
        // Unknown members, however nested, are skipped. "00" reads as tile 1 and "10" as 0x11, one
        // above the written number, with runs of spaces between cells allowed.
        const std::string text = "{ \"extra\": {\"deep\": [1, [true, null], {\"k\": \"v\"}]},\n"
                                 "  \"arrangements\": [ {\"cells\": [\"00  01hv:2\", \". 10\"], \"height\": 2,"
                                 " \"note\": [\"x\"], \"width\": 2, \"kind\": \"free\", \"name\": \"b\"} ],\n"
                                 "  \"version\": 1, \"format\": \"pixelwren-project\" }";
        const Result<Project> project = ParseProject(text);
        QVERIFY(project);
        Arrangement b = MakeFreeArrangement("b", 2, 2);
        b.cell(0, 0) = {1, false, false, 0};
        b.cell(1, 0) = {2, true, true, 2};
        b.cell(1, 1) = {0x11, false, false, 0};
        QCOMPARE(project.value.arrangements, std::vector<Arrangement>{b});
    }

    void namesKeepEveryCharacter()
    {
        Project project;
        // Tab, quote, backslash and NUL must be escaped, and the name also holds two- and
        // four-byte UTF-8 characters.
        const std::string name = "tab\t quote\" back\\ nul" + std::string(1, '\0') + " \xc3\xa9 \xf0\x9f\x90\xa6";
        project.arrangements.push_back(MakeFreeArrangement(name, 1, 1));
        const Result<Project> back = ParseProject(FormatProject(project));
        QVERIFY(back);
        QCOMPARE(back.value.arrangements.at(0).name, name);
        // Escapes another program may write: a pair for a character past
        // 65,535, and escaped keys.
        const auto named = [](const std::string& escaped) {
            // The key is escaped too, so keys are compared after their escapes are decoded.
            return projectText(R"({"n\u0061me": ")" + escaped + R"(", "kind": "free", "width": 1, "height": 1, )"
                               + R"("cells": ["."]})");
        };
        // A surrogate pair decodes to a single four-byte UTF-8 character.
        const Result<Project> escaped = ParseProject(named(R"(\ud83d\udc26 \u00e9)"));
        QVERIFY(escaped);
        QCOMPARE(escaped.value.arrangements.at(0).name, std::string("\xf0\x9f\x90\xa6 \xc3\xa9"));
        // A low surrogate alone, and a raw line break inside a string, are both refused as faults
        // in the JSON.
        QCOMPARE(ParseProject(named(R"(\udc26)")).status.code, Status::Code::ProjectNotJson);
        QCOMPARE(ParseProject(named("line\nbreak")).status.code, Status::Code::ProjectNotJson);
    }
};

// These tests handle only data and files, so they run without the application object that
// PW_TEST_MAIN sets up.
QTEST_APPLESS_MAIN(TestArrangement)
#include "test_arrangement.moc"
