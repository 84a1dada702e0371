// File > Export Tiles as PNG and File > Import Tiles from PNG in the window.
#include "app.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "imagefixtures.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tilenumberbox.h"

#include <QAction>
#include <QDir>
#include <QImage>

using namespace pw;
using namespace pw::fixtures;

Q_DECLARE_METATYPE(pw::Dialogs::SheetRange)

namespace {

constexpr int kTiles = 1024;
using Range = Dialogs::SheetRange;

// A sheet of `across` x `down` tiles in the default colours, tile i all of value (i + 1) % 4.
QImage sheetOf(int across, int down)
{
    const Palette colours = DefaultColors();
    QImage image(across * 8, down * 8, QImage::Format_RGB32);
    for (int i = 0; i < across * down; ++i)
        for (int k = 0; k < 64; ++k)
            image.setPixelColor(i % across * 8 + k % 8, i / across * 8 + k / 8, colours[(i + 1) % 4]);
    return image;
}

void trigger(const char* item)
{
    commandNamed(QString::fromLatin1(item))->trigger();
}

} // namespace

class TestImages : public GuiTest {
    Q_OBJECT

    QByteArray m_chr;

private slots:
    void init()
    {
        installDialogs();
        m_chr = randomBytes(kTiles * 16, 11);
        writeFile(path("tiles.chr"), m_chr);
        app()->closeWindows();
        m_dialogs->openAnswers = {path("tiles.chr")};
        QVERIFY(app()->start());
    }

    // The sheet holds the chosen tiles in the chosen order, indexed, with the
    // display colours (as the user set them) as its palette.
    void exportWritesTheChosenTiles()
    {
        MainWindow* w = mainWindow();
        w->document().setColor(2, QColor(0x12, 0x34, 0x56));
        m_dialogs->rangeAnswers = {Range{3, 5, SheetOrder::Sprites8x16}};
        m_dialogs->saveImageAnswers = {path("out.png")};
        trigger("FileExportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        QCOMPARE(m_dialogs->rangeInitials.at(0).count, kTiles);
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{path("tiles.png")});
        QImage image;
        QVERIFY(image.load(path("out.png")));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.size(), QSize(128, 16));
        QCOMPARE(image.colorTable().at(2), qRgb(0x12, 0x34, 0x56));
        // Tiles 3 and 4 in the first column, 5 and 6 in the second, 7 on top of the third.
        const QPoint cells[] = {{0, 0}, {0, 8}, {8, 0}, {8, 8}, {16, 0}};
        for (int i = 0; i < 5; ++i)
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y)
                    QCOMPARE(image.pixelIndex(cells[i] + QPoint(x, y)), w->document().core().bank().at(3 + i, x, y));
        QCOMPARE(image.pixelIndex(16, 8), 0); // past the last tile: blank
    }

    // The count the dialog offers is every tile; from a later first tile that
    // means every tile to the end, not a refusal.
    void exportAllFromAMiddleTile()
    {
        m_dialogs->rangeAnswers = {Range{1001, 0, SheetOrder::Tiles8x8}};
        m_dialogs->saveImageAnswers = {path("rest.png")};
        trigger("FileExportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        QImage image;
        QVERIFY(image.load(path("rest.png")));
        QCOMPARE(image.size(), QSize(128, 16)); // 24 tiles: two rows
        for (int x = 0; x < 8; ++x)
            QCOMPARE(image.pixelIndex(7 * 8 + x, 8), mainWindow()->document().core().bank().at(kTiles, x, 0));
    }

    void exportCancelledWritesNothing_data()
    {
        QTest::addColumn<bool>("rangeChosen");
        QTest::newRow("at the range") << false;
        QTest::newRow("at the file") << true;
    }
    void exportCancelledWritesNothing()
    {
        QFETCH(bool, rangeChosen);
        if (rangeChosen)
            m_dialogs->rangeAnswers = {Range{1, 0, SheetOrder::Tiles8x8}};
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        trigger("FileExportImage");
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(m_dialogs->saveSuggestions.size(), rangeChosen ? 1 : 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), files);
    }

    // An import is one undo step; a box showing an imported tile follows it
    // unless it holds edits of its own; the file changes only with Save.
    void importIsOneStepThatBoxesFollow()
    {
        MainWindow* w = mainWindow();
        w->document().pickTile(0, 10);
        w->document().pickTile(1, 11);
        TilePixels edited = w->document().box(1).pixels;
        edited[0] ^= 1;
        w->document().setBoxPixels(1, edited, QStringLiteral("Paste"));
        const TileBank before = w->document().core().bank();
        const TilePixels box0 = w->document().box(0).pixels;
        const int steps = w->document().undoStack()->count();

        writeFile(path("in.png"), png(sheetOf(3, 1)));
        m_dialogs->openImageAnswers = {path("in.png")};
        m_dialogs->rangeAnswers = {Range{10, 0, SheetOrder::Tiles8x8}};
        trigger("FileImportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        QCOMPARE(m_dialogs->rangeInitials.at(0).count, 3); // as many as the image holds
        QCOMPARE(m_dialogs->rangeMaxCounts.at(0), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->document().core().bank().pixels(10 + i), filled((i + 1) % 4));
        QCOMPARE(w->document().core().bank().pixels(9), before.pixels(9));
        QCOMPARE(w->document().core().bank().pixels(13), before.pixels(13));
        QCOMPARE(w->document().box(0).pixels, filled(1)); // followed
        QCOMPARE(w->document().box(1).pixels, edited); // kept its own edits
        QCOMPARE(w->document().undoStack()->count(), steps + 1);
        QCOMPARE(w->document().undoStack()->undoText(), QStringLiteral("Import Tiles"));
        QVERIFY(w->document().core().isModified());
        QCOMPARE(readFile(path("tiles.chr")), m_chr);

        w->document().undo();
        QVERIFY(w->document().core().bank() == before);
        QCOMPARE(w->document().box(0).pixels, box0);
        QCOMPARE(w->document().box(1).pixels, edited);
    }

    // Exported, changed, imported again: the bank is the file again, so there
    // is nothing left to save.
    void exportThenImportRestoresTheBank()
    {
        MainWindow* w = mainWindow();
        m_dialogs->rangeAnswers = {Range{1, kTiles, SheetOrder::Sprites8x16}, Range{1, 0, SheetOrder::Sprites8x16}};
        m_dialogs->saveImageAnswers = {path("all.png")};
        trigger("FileExportImage");
        for (int tile : {1, 500, kTiles}) {
            w->document().pickTile(0, tile);
            w->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
            w->document().commitBox(0);
        }
        QVERIFY(w->document().core().isModified());
        m_dialogs->openImageAnswers = {path("all.png")};
        trigger("FileImportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        QVERIFY(!w->document().core().isModified());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(w->document().core().bank().region()), kTiles * 16), m_chr);
    }

    // A sheet of part of the bank knows what it holds: the import dialog
    // proposes exactly those tiles where they came from, in their order, and
    // the import writes them and nothing else, wherever they are put.
    void partialSheetRoundTrip_data()
    {
        QTest::addColumn<Range>("exported");
        QTest::addColumn<int>("at"); // where the import puts them; 0 takes the proposal
        QTest::newRow("8 tiles of a row, to tile 300: 308-315 keep theirs")
            << Range{17, 8, SheetOrder::Tiles8x8} << 300;
        QTest::newRow("back where they came from") << Range{17, 8, SheetOrder::Tiles8x8} << 0;
        QTest::newRow("8x16, an odd count") << Range{33, 5, SheetOrder::Sprites8x16} << 0;
        QTest::newRow("the last tiles") << Range{kTiles - 2, 3, SheetOrder::Tiles8x8} << 0;
    }
    void partialSheetRoundTrip()
    {
        QFETCH(Range, exported);
        QFETCH(int, at);
        MainWindow* w = mainWindow();
        m_dialogs->rangeAnswers = {exported};
        m_dialogs->saveImageAnswers = {path("part.png")};
        trigger("FileExportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        // Into another bank: every other tile must stay as it is there.
        const QByteArray other = randomBytes(kTiles * 16, 12);
        writeFile(path("other.chr"), other);
        QVERIFY(w->files().openFromUser(path("other.chr")));
        m_dialogs->openImageAnswers = {path("part.png")};
        const int first = at > 0 ? at : exported.first;
        m_dialogs->rangeAnswers = {Range{first, 0, at > 0 ? SheetOrder::Tiles8x8 : exported.order}};
        trigger("FileImportImage");
        QCOMPARE(m_dialogs->alerts, QStringList());
        QCOMPARE(m_dialogs->rangeInitials.last().first, exported.first);
        QCOMPARE(m_dialogs->rangeInitials.last().count, exported.count);
        QCOMPARE(m_dialogs->rangeInitials.last().order, exported.order);
        QCOMPARE(m_dialogs->rangeMaxCounts.last(), exported.count);
        QByteArray expected = other;
        expected.replace((first - 1) * 16, exported.count * 16,
                         m_chr.mid((exported.first - 1) * 16, exported.count * 16));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(w->document().core().bank().region()), kTiles * 16),
                 expected);
    }

    // The fields of the export and import dialogs follow the numbering rule:
    // they show a tile in the picker's style and take either form.
    void tileNumberFields_data()
    {
        QTest::addColumn<bool>("tile"); // a tile number, or a count
        QTest::addColumn<bool>("hex"); // the picker's style
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first tile, decimal typed") << true << false << "66" << 66 << "66";
        QTest::newRow("first tile, $41 typed, hex shown") << true << true << "$41" << 66 << "$41";
        QTest::newRow("first tile, 0x41 typed, decimal shown") << true << false << "0x41" << 66 << "66";
        QTest::newRow("first tile, $00 is the first") << true << true << "$00" << 1 << "$00";
        QTest::newRow("count in hex is a plain number") << false << true << "$10" << 16 << "$10";
        QTest::newRow("count, decimal") << false << false << "16" << 16 << "16";
    }
    void tileNumberFields()
    {
        QFETCH(bool, tile);
        QFETCH(bool, hex);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        TileNumberBox box(tile ? TileNumberBox::Kind::Tile : TileNumberBox::Kind::Count,
                          hex ? NumberStyle::Hex : NumberStyle::Decimal);
        box.setRange(1, kTiles);
        box.setValue(5);
        box.selectAll();
        QTest::keyClicks(&box, typed);
        box.interpretText();
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), shown);
    }

    // Each refusal names the file and the reason, and changes nothing.
    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Range>("range");
        QTest::addColumn<bool>("asked"); // whether the range dialog came up first
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a multiple of 8")
            << png(sheetOf(1, 1).copy(0, 0, 8, 12)) << Range{} << false << "The image is 8x12 pixels";
        QTest::newRow("not an image") << QByteArray("just words") << Range{} << false << "it is not an image";
        QTest::newRow("empty file") << QByteArray() << Range{} << false << "the file is empty";
        QTest::newRow("8x16 from one row")
            << png(sheetOf(2, 1)) << Range{1, 0, SheetOrder::Sprites8x16} << true << "multiple of 16";
        QTest::newRow("past the end") << png(sheetOf(5, 1)) << Range{kTiles - 2, 0, SheetOrder::Tiles8x8} << true
                                      << "The image holds 5 tiles, which from tile 1022 ($3FD) would run past the end";
        QTest::newRow("past the end without its blank tiles")
            << png(sheetOf(4, 1)) << Range{kTiles - 1, 0, SheetOrder::Tiles8x8} << true
            << "The image holds 4 tiles; even without the blank ones at its end, the 3 from tile 1023 ($3FE) would run";
        QTest::newRow("more than the image holds")
            << png(sheetOf(2, 1)) << Range{1, 3, SheetOrder::Tiles8x8} << true << "The image holds 2 tiles, not 3.";
    }
    void importRefusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(Range, range);
        QFETCH(bool, asked);
        QFETCH(QString, reason);
        writeFile(path("bad.png"), file);
        m_dialogs->openImageAnswers = {path("bad.png")};
        m_dialogs->rangeAnswers = {range};
        const TileBank before = mainWindow()->document().core().bank();
        trigger("FileImportImage");
        QCOMPARE(m_dialogs->rangeTitles.size(), asked ? 1 : 0);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.at(0).contains("\"bad.png\""), qPrintable(m_dialogs->alerts.at(0)));
        QVERIFY2(m_dialogs->alerts.at(0).contains(reason), qPrintable(m_dialogs->alerts.at(0)));
        QVERIFY(mainWindow()->document().core().bank() == before);
        QCOMPARE(mainWindow()->document().undoStack()->count(), 0);
    }

    void importTellsHowManyPixelsWereApproximated()
    {
        QImage image = sheetOf(1, 1);
        image.setPixelColor(0, 0, QColor(200, 200, 200));
        image.setPixelColor(1, 0, QColor(20, 20, 20));
        writeFile(path("near.png"), png(image));
        m_dialogs->openImageAnswers = {path("near.png")};
        m_dialogs->rangeAnswers = {Range{5, 0, SheetOrder::Tiles8x8}};
        trigger("FileImportImage");
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.at(0).startsWith("2 pixels of \"near.png\""), qPrintable(m_dialogs->alerts.at(0)));
        TilePixels expected = filled(1);
        expected[pixelIndex(0, 0)] = 1; // (200, 200, 200) is nearest light grey
        expected[pixelIndex(1, 0)] = 3; // (20, 20, 20) is nearest black
        QCOMPARE(mainWindow()->document().core().bank().pixels(5), expected);
    }
};

PW_TEST_MAIN(TestImages)
#include "test_images.moc"
