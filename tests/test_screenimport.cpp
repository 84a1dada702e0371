// File > Import Screen… through its controller, with scripted dialogs and no
// main window: where the tiles land, the nametable made, one undo step, and
// the refusals that change nothing.
#include "fixtures.h"
#include "guitest.h"
#include "imagefixtures.h"
#include "screenimportcontroller.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QTest>
#include <QUndoStack>

using namespace pw;
using namespace pw::fixtures;

namespace {

constexpr int kBankTiles = 512;

QRgb nesRgb(std::uint8_t number)
{
    const Rgb c = DefaultMasterPalette()[number];
    return qRgb(c.r, c.g, c.b);
}

// A screen on a black backdrop: a white cell at the top left and a cell
// white on its left half beside it, so three tiles (blank, white, half);
// extra, if given, is one more pixel at (20, 20) in its own colour.
QImage screenPicture(std::optional<std::uint8_t> extra = std::nullopt)
{
    QImage image(256, 240, QImage::Format_RGB32);
    image.fill(nesRgb(0x0F));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, nesRgb(0x30));
    if (extra)
        image.setPixel(20, 20, nesRgb(*extra));
    return image;
}

bool blank(const TilePixels& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](int v) { return v == 0; });
}

} // namespace

class TestScreenImport : public GuiTest {
    Q_OBJECT

    std::unique_ptr<TileDocument> m_doc;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ScreenImportController> m_import;
    std::vector<std::int32_t> m_selected;

    // A CHR file of 512 tiles, the first two taken by tiles of their own.
    void open(int takenTiles = 2)
    {
        QByteArray chr(kBankTiles * 16, '\0');
        for (int i = 0; i < takenTiles * 16; ++i)
            chr[i] = char(0x80 | (i * 7 % 127));
        writeFile(path("bank.chr"), chr);
        // The controller first: it is also a child of the window.
        m_import.reset();
        m_window.reset();
        m_doc = std::make_unique<TileDocument>();
        m_window = std::make_unique<QWidget>();
        m_selected.clear();
        m_import = std::make_unique<ScreenImportController>(*m_doc, *m_dialogs, m_window.get(),
                                                            [this] { return m_selected; });
        auto stream = std::make_unique<FileStream>();
        QVERIFY(stream->open(path("bank.chr")));
        QVERIFY(Opened(m_doc->core().open(*stream)));
        m_doc->adoptFile(path("bank.chr"), std::move(stream));
    }

    std::vector<TilePixels> bank() const
    {
        std::vector<TilePixels> tiles;
        for (std::int32_t t = 1; t <= kBankTiles; ++t)
            tiles.push_back(m_doc->core().tile(t));
        return tiles;
    }

private slots:
    // Into blank tiles: the screen's blank reuses the first blank tile, the
    // others take the next ones; the sets come from the picture; undo takes
    // back tiles, sets and nametable at once.
    void importIntoBlankTiles()
    {
        open();
        writeFile(path("title.png"), png(screenPicture()));
        const std::vector<TilePixels> before = bank();
        const PaletteSets setsBefore = m_doc->paletteSets();
        const int steps = m_doc->undoStack()->count();
        m_dialogs->openImageAnswers = {path("title.png")};
        m_dialogs->screenImportAnswers = {ScreenImportChoice{}};
        QVERIFY(m_import->importScreen());
        QCOMPARE(m_dialogs->alerts, QStringList());
        QCOMPARE(m_dialogs->screenImportTables, QList<int>{2});
        QCOMPARE(m_dialogs->screenImportSelected, QList<std::int32_t>{0});
        QCOMPARE(m_dialogs->screenPreviews.size(), 1);
        const ScreenImportPreview& preview = m_dialogs->screenPreviews.front();
        QVERIFY(preview.ok);
        QVERIFY2(preview.text.startsWith(QStringLiteral("Every pixel shows as drawn")), qPrintable(preview.text));
        QCOMPARE(preview.picture.pixel(0, 0), nesRgb(0x30));
        QCOMPARE(preview.picture.pixel(100, 100), nesRgb(0x0F));

        const Arrangements& arrangements = m_doc->arrangements();
        QCOMPARE(arrangements.count(), 1);
        const Arrangement& nametable = arrangements.at(0);
        QCOMPARE(nametable.name, std::string("title"));
        QCOMPARE(nametable.kind, ArrangementKind::Nametable);
        QCOMPARE(nametable.bankTile(5, 5), 3);
        QCOMPARE(nametable.bankTile(0, 0), 4);
        QCOMPARE(nametable.bankTile(1, 0), 5);
        const TilePixels white = m_doc->core().tile(4);
        QVERIFY(!blank(white) && std::all_of(white.begin(), white.end(), [&](int v) { return v == white[0]; }));
        QCOMPARE(m_doc->core().tile(5)[0], white[0]);
        QCOMPARE(m_doc->core().tile(5)[std::size_t(pixelIndex(7, 0))], 0);
        QCOMPARE(m_doc->core().tile(1), before[0]);
        QCOMPARE(m_doc->paletteSets().backdrop, std::uint8_t(0x0F));
        // White as the master palette has it ($20 and $30 are the same colour there).
        const std::uint8_t whiteNumber = m_doc->paletteSets().set(nametable.paletteOf(0, 0))[std::size_t(white[0])];
        QCOMPARE(nesRgb(whiteNumber), nesRgb(0x30));

        QCOMPARE(m_doc->undoStack()->count(), steps + 1);
        m_doc->undo();
        QCOMPARE(bank(), before);
        QCOMPARE(m_doc->arrangements().count(), 0);
        QCOMPARE(m_doc->paletteSets(), setsBefore);
        m_doc->redo();
        QCOMPARE(m_doc->arrangements().count(), 1);
        QCOMPARE(m_doc->core().tile(4), white);
    }

    // Into the tiles selected in the picker, in their order and pattern table.
    void importIntoSelectedTiles()
    {
        open();
        writeFile(path("title.png"), png(screenPicture()));
        m_selected = {300, 290, 301, 302};
        m_dialogs->screenImportAnswers = {ScreenImportChoice{}};
        QVERIFY(m_import->importScreenFrom(path("title.png")));
        QCOMPARE(m_dialogs->screenImportSelected, QList<std::int32_t>{4});
        const Arrangement& nametable = m_doc->arrangements().at(0);
        QCOMPARE(nametable.patternBase, 256);
        // The picture's tiles in reading order: white, half, blank.
        QCOMPARE(nametable.bankTile(0, 0), 300);
        QCOMPARE(nametable.bankTile(1, 0), 290);
        QCOMPARE(nametable.bankTile(5, 5), 301);
        QVERIFY(!blank(m_doc->core().tile(300)));
        QVERIFY(!blank(m_doc->core().tile(290)));
        QVERIFY(blank(m_doc->core().tile(301)));
        QVERIFY(blank(m_doc->core().tile(302)));
    }

    // Sets kept as they are: a colour none of them holds is approximated,
    // marked in the preview and told.
    void approximatedPixelsAreMarked()
    {
        open();
        writeFile(path("blue.png"), png(screenPicture(0x11)));
        ScreenImportChoice keepSets;
        keepSets.setsFromPicture = false;
        const PaletteSets sets = m_doc->paletteSets();
        m_dialogs->screenImportAnswers = {keepSets};
        QVERIFY(m_import->importScreenFrom(path("blue.png")));
        const ScreenImportPreview& preview = m_dialogs->screenPreviews.front();
        QVERIFY2(preview.text.startsWith(QStringLiteral("1 pixel (marked) shows another colour")),
                 qPrintable(preview.text));
        QCOMPARE(preview.picture.pixel(20, 20), qRgb(255, 0, 255));
        QCOMPARE(preview.picture.pixel(21, 20), nesRgb(0x0F));
        QCOMPARE(m_doc->paletteSets(), sets);
    }

    // A refusal says why and changes nothing at all.
    void refusals_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<std::vector<std::int32_t>>("selected");
        QTest::addColumn<int>("takenTiles");
        QTest::addColumn<QString>("master");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("alert"); // must appear in the one alert; empty for none
        using T = std::vector<std::int32_t>;
        QTest::newRow("not one screen") << "small.png" << T{} << 2 << QString() << true
                                        << "is 8x16 pixels; a screen is 256x240";
        QTest::newRow("no picture") << "gone.png" << T{} << 2 << QString() << true << "there is no such file";
        QTest::newRow("cancelled") << "title.png" << T{} << 2 << QString() << false << QString();
        QTest::newRow("too few tiles selected")
            << "title.png" << T{7} << 2 << QString() << true << "The screen needs 3 tiles, but only 1 are selected";
        QTest::newRow("selected tiles in two pattern tables")
            << "title.png" << T{7, 8, 300} << 2 << QString() << true << "lie in different pattern tables";
        QTest::newRow("no blank tiles left") << "title.png" << T{} << 255 << QString() << true
                                             << "needs 2 new tiles, but its pattern table has only 0 blank tiles";
        QTest::newRow("a master palette that cannot be read")
            << "title.png" << T{} << 2 << "short.pal" << true << "The master palette \"short.pal\" cannot be read";
    }
    void refusals()
    {
        QFETCH(QString, picture);
        QFETCH(std::vector<std::int32_t>, selected);
        QFETCH(int, takenTiles);
        QFETCH(QString, master);
        QFETCH(bool, answered);
        QFETCH(QString, alert);
        open(takenTiles);
        m_selected = selected;
        writeFile(path("title.png"), png(screenPicture()));
        writeFile(path("small.png"), png(screenPicture().copy(0, 0, 8, 16)));
        writeFile(path("short.pal"), QByteArray(10, '\0'));
        const std::vector<TilePixels> before = bank();
        const int steps = m_doc->undoStack()->count();
        ScreenImportChoice choice;
        if (!master.isEmpty())
            choice.masterFile = path(master);
        if (answered)
            m_dialogs->screenImportAnswers = {choice};
        QVERIFY(!m_import->importScreenFrom(path(picture)));
        if (alert.isEmpty()) {
            QCOMPARE(m_dialogs->alerts, QStringList());
        } else {
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts.front().contains(alert), qPrintable(m_dialogs->alerts.front()));
        }
        QCOMPARE(bank(), before);
        QCOMPARE(m_doc->arrangements().count(), 0);
        QCOMPARE(m_doc->undoStack()->count(), steps);
    }
};

PW_TEST_MAIN(TestScreenImport)
#include "test_screenimport.moc"
