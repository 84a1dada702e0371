/*
 * Exercises tile and block copy and paste through the system clipboard by driving the main
 * window's buttons and actions. Each test then reads back either the clipboard's MIME data or the
 * document's box pixels, tile bindings, bank and undo stack. Each test starts from init, which
 * writes a four-tile file, opens it through a scripted open dialog and clears the clipboard, so
 * every box holds a known tile and no data carries over between tests. Tiles travel as 64 digits
 * row by row, and the local helpers convert between that text, pixel arrays and images in the
 * display colours. Scripted dialogs record beeps, alerts and choice questions, and the tests count
 * what they recorded.
 */
#include "app.h"
#include "clipboardimages.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tileclipboard.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace pw;
using namespace pw::fixtures;

namespace {

// Our own clipboard format, as the QString key that the QMimeData calls take.
const QString kType = QString::fromLatin1(kTileMimeType);

// Pixels from tile text read the way the clipboard carries it: row by row.
TilePixels fromRows(const QByteArray& digits)
{
    // Value-initialised, so every entry starts at 0 before the digits are written.
    TilePixels pixels{};
    // Digit k lands at x = k % kTileSide, y = k / kTileSide; with a side of 8, k = 10 is (2, 1).
    // digits must hold at least kTilePixels characters, since at() is used.
    for (int k = 0; k < kTilePixels; ++k)
        pixels[pixelIndex(k % kTileSide, k / kTileSide)] = digits.at(k) - '0';
    return pixels;
}

QByteArray rows(const TilePixels& pixels)
{
    QByteArray digits;
    // The inverse of fromRows: y outer and x inner give row-major digits, the form of the
    // clipboard item and of every expected value in these tests.
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            digits += char('0' + pixels[pixelIndex(x, y)]);
    return digits;
}

void putOnClipboard(const QString& type, const QByteArray& data)
{
    // QClipboard::setMimeData takes ownership of the object, so it is allocated here and never
    // deleted.
    auto* mime = new QMimeData;
    mime->setData(type, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// An image in the display colours whose pixels hold the digits row by row.
QImage imageOf(const QByteArray& digits, int width, int height)
{
    const Palette colours = DefaultColors();
    QImage image(width, height, QImage::Format_RGB32);
    // Same row-major walk as fromRows, but over width × height so blocks and oversized pictures
    // can be built. digits needs width * height characters, each an index into the palette.
    for (int k = 0; k < width * height; ++k)
        image.setPixelColor(k % width, k / width, colours[digits.at(k) - '0']);
    return image;
}

void click(const char* name)
{
    // Buttons are found by object name: a box prefix plus the control. The tests show UL, UR, LL
    // and LR as boxes 0 to 3.
    mainWindow()->control<QPushButton>(QString::fromLatin1(name))->click();
}

} // namespace

class TestClipboard : public GuiTest {
    Q_OBJECT

    // Every box starts with a tile of its own: tile t all of value (t - 1) % 4,
    // except tile 1, which has a 3 at (5, 2) so that no box is uniform.
    TilePixels m_initial[kBoxCount];

private slots:
    void init()
    {
        installDialogs();
        // 8192 zero bytes at 16 per tile. A tile's first eight bytes hold the low bit of each
        // row's pixels and its next eight bytes hold the high bit.
        QByteArray chr(8192, '\0');
        // Tiles 2 to 4 get the uniform values 1, 2 and 3 by filling the matching planes with 0xFF.
        // For example, tile 4 (value 3) fills both planes from offset 48.
        for (int t = 2; t <= 4; ++t) {
            const int value = t - 1;
            chr.replace((t - 1) * 16, 8, QByteArray(8, (value & 1) ? char(0xFF) : '\0'));
            chr.replace((t - 1) * 16 + 8, 8, QByteArray(8, (value & 2) ? char(0xFF) : '\0'));
        }
        // Bit 0x04 in row 2 of both planes of tile 1 is the sixth pixel from the left, giving the
        // 3 at (5, 2) that is checked below.
        chr[2] = char(0x04);
        chr[10] = char(0x04);
        const QString file = m_dir.filePath("tiles.chr");
        writeFile(file, chr);
        // Closes whatever an earlier test left open, so that start opens the new file through the
        // scripted open answer.
        app()->closeWindows();
        m_dialogs->openAnswers = {file};
        QVERIFY(app()->start());
        for (int box = 0; box < kBoxCount; ++box)
            m_initial[box] = mainWindow()->document().box(box).pixels;
        // Confirms the file was read with the leftmost pixel in the high bit before any test
        // relies on the snapshot.
        QCOMPARE(m_initial[0][pixelIndex(5, 2)], 3);
        // Cleared last so that a test that puts nothing on the clipboard, like the empty-clipboard
        // row, sees no data from an earlier test.
        QGuiApplication::clipboard()->clear();
    }

    void copyPutsTileImageAndText_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::newRow("all zero") << QByteArray(64, '0');
        QTest::newRow("top row 3") << QByteArray(8, '3') + QByteArray(56, '0');
        QTest::newRow("left column 3") << QByteArray("30000000").repeated(8);
        // Row-major digits: "top row 3" makes y = 0 all 3 and "left column 3" makes x = 0 all 3,
        // so a copy that swapped x and y would fail.
        QTest::newRow("every value") << QByteArray("0123").repeated(16);
    }
    // Our item for Pixelwren, and for other programs the same digits as text
    // and the tile as an image at 1:1 in the display colours.
    void copyPutsTileImageAndText()
    {
        QFETCH(QByteArray, digits);
        // Box 2 is the lower-left box, which is the one LLCopy reads.
        mainWindow()->document().setBoxPixels(2, fromRows(digits), QStringLiteral("Paste"));
        click("LLCopy");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->data(kType), digits);
        QCOMPARE(data->text(), QString::fromLatin1(digits));
        QVERIFY(data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // At 1:1 there is one image pixel per tile pixel, and each is compared with the palette
        // colour of its digit.
        QCOMPARE(image.size(), QSize(kTileSide, kTileSide));
        for (int k = 0; k < kTilePixels; ++k)
            QCOMPARE(image.pixelColor(k % kTileSide, k / kTileSide),
                     mainWindow()->document().colors()[digits.at(k) - '0']);
    }

    void copyCarriesUnsavedEditsNotTheBank()
    {
        MainWindow* w = mainWindow();
        // Only the box is edited, while the bank's tile 2 keeps its old pixels. The copy must
        // still show the 2 at (7, 7).
        TilePixels edited = m_initial[1];
        edited[pixelIndex(7, 7)] = 2;
        w->document().setBoxPixels(1, edited, QStringLiteral("Paste"));
        click("URCopy");
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(kType), rows(edited));
    }

    void copyFromOneBoxPasteIntoAnother()
    {
        MainWindow* w = mainWindow();
        const TileBank bankBefore = w->document().core().bank();
        click("ULCopy");
        click("LRPaste");
        QCOMPARE(w->document().box(3).pixels, m_initial[0]);
        QCOMPARE(w->document().box(3).tile, 4); // still bound to its own tile
        QVERIFY(w->document().core().bank() == bankBefore);
        QCOMPARE(m_dialogs->beeps, 0);

        // What the user sees: the 3 at (5, 2) in the box's canvas and preview.
        const QImage edit = w->control("LREdit")->grab().toImage();
        // Each tile pixel covers kEditScale canvas pixels, and the sample is taken 8 canvas pixels
        // in from that cell's corner. (8, 8) likewise samples pixel (0, 0), which is 0 in tile 1.
        QCOMPARE(edit.pixelColor(5 * kEditScale + 8, 2 * kEditScale + 8), w->document().colors()[3]);
        QCOMPARE(edit.pixelColor(8, 8), w->document().colors()[0]);
        const QImage preview = w->control("LRPreview")->grab().toImage();
        QCOMPARE(preview.pixelColor(5 * kPreviewScale, 2 * kPreviewScale), w->document().colors()[3]);

        // The paste reaches the bank only through the box's own Save.
        click("LRSave");
        QCOMPARE(TilePixels(w->document().box(3).pixels), m_initial[0]);
        // Saving writes box 3's pixels into the tile it is bound to, tile 4.
        QVERIFY(std::equal(m_initial[0].begin(), m_initial[0].end(), w->document().core().bank().pixels(4).begin()));
    }

    // Parsing the pasted text is tested as a table against core; these rows
    // check that a paste puts what it reads into the box.
    void pasteReadsTheData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected"); // the box's pixels as rows
        const QByteArray zeros(64, '0');
        QTest::newRow("exact") << QByteArray("0123").repeated(16) << QByteArray("0123").repeated(16);
        // Our own item shorter than 64 digits fills from the top-left, row by row, and the rest of
        // the box becomes 0: "0123" gives a first row of 01230000.
        QTest::newRow("short data, rest is 0") << QByteArray("0123") << "0123" + zeros.left(60);
    }
    void pasteReadsTheData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        putOnClipboard(kType, data);
        click("URPaste");
        QCOMPARE(rows(mainWindow()->document().box(1).pixels), expected);
        // The paste changes pixels only; box 1 stays bound to tile 2.
        QCOMPARE(mainWindow()->document().box(1).tile, 2);
        QCOMPARE(m_dialogs->beeps, 0);
    }

    // Nothing that is not a tile of ours may change a box: it beeps instead.
    void pasteRefusesWhatIsNoTile_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty clipboard") << QString() << QByteArray();
        // Plain text must hold exactly 64 digits, so 63 or 65 beep. Our own item is different,
        // because its short data is padded.
        QTest::newRow("63 digits as plain text") << "text/plain" << QByteArray(63, '1');
        QTest::newRow("65 digits as plain text") << "text/plain" << QByteArray(65, '1');
        QTest::newRow("digit 4 in plain text") << "text/plain"
                                               << "4" + QByteArray(63, '1');
        QTest::newRow("a sentence") << "text/plain" << QByteArray("Tiles 0123 are here.");
        // Our own type is refused for any digit above 3, wherever that digit falls.
        QTest::newRow("digit 4") << kType << "4" + QByteArray(63, '0');
        QTest::newRow("digit 9 as the 64th") << kType << QByteArray(63, '0') + "9";
        QTest::newRow("digits 4 to 9 among good ones") << kType << QByteArray("0123456789").repeated(7);
    }
    void pasteRefusesWhatIsNoTile()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        // The empty-clipboard row puts nothing and relies on the clear in init.
        if (type == "text/plain")
            QGuiApplication::clipboard()->setText(QString::fromLatin1(data));
        else if (!type.isEmpty())
            putOnClipboard(type, data);
        const TileBank bankBefore = mainWindow()->document().core().bank();
        click("LLPaste");
        // Each refused paste gives exactly one beep and no alert, and leaves box 2 and the bank as
        // they were.
        QCOMPARE(m_dialogs->beeps, 1);
        QCOMPARE(mainWindow()->document().box(2).pixels, m_initial[2]);
        QVERIFY(mainWindow()->document().core().bank() == bankBefore);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // What a paste takes when the clipboard holds no item of ours, or holds
    // several kinds at once; expected is the box as rows, or empty for the beep.
    void pasteTakesImageOrText_data()
    {
        QTest::addColumn<QByteArray>("own"); // our item; null for none
        QTest::addColumn<QImage>("image"); // null for none
        QTest::addColumn<QString>("text"); // null for none
        QTest::addColumn<QByteArray>("expected");
        const QByteArray values = QByteArray("0123").repeated(16);
        const QImage tile = imageOf(values, 8, 8);
        // A 12x10 picture of all 3s with the 8x8 tile drawn over its top-left corner; only that
        // corner should be read.
        QImage large = imageOf(QByteArray(12 * 10, '3'), 12, 10);
        QPainter(&large).drawImage(0, 0, tile);
        QImage near = tile;
        near.setPixelColor(0, 0, QColor(250, 250, 250)); // nearest white, 0
        near.setPixelColor(1, 0, QColor(160, 170, 180)); // nearest light grey, 1
        QImage clear = tile.convertToFormat(QImage::Format_ARGB32);
        // Pixel (3, 0) was a 3 in the "0123" row, so the expected first row becomes "01200123".
        clear.setPixelColor(3, 0, QColor(0, 0, 0, 0)); // fully transparent: 0
        const QByteArray clearValues = QByteArray("0120") + values.mid(4);
        QTest::newRow("8x8 image") << QByteArray() << tile << QString() << values;
        QTest::newRow("larger image: its top-left 8x8") << QByteArray() << large << QString() << values;
        QTest::newRow("near colours take the nearest") << QByteArray() << near << QString() << values;
        QTest::newRow("transparent pixel is 0") << QByteArray() << clear << QString() << clearValues;
        QTest::newRow("smaller image: beep") << QByteArray() << tile.copy(0, 0, 8, 7) << QString() << QByteArray();
        QTest::newRow("64 digits as text") << QByteArray() << QImage() << QString::fromLatin1(values) << values;
        QTest::newRow("8 lines of 8 digits")
            << QByteArray() << QImage() << QString::fromLatin1(QByteArray("01230123\n").repeated(8)) << values;
        // Blanks are Unicode's, not only ASCII's.
        QTest::newRow("digits in groups split by no-break spaces")
            << QByteArray() << QImage()
            << QString::fromLatin1(values).replace(QLatin1Char('3'), QStringLiteral("3\u00A0")) << values;
        // Priority rows: an image wins over a text of all 3s, and our item of all 2s wins over an
        // image.
        QTest::newRow("image before text") << QByteArray() << tile << QStringLiteral("3").repeated(64) << values;
        QTest::newRow("our item before the image") << QByteArray(64, '2') << tile << QString() << QByteArray(64, '2');
    }
    void pasteTakesImageOrText()
    {
        QFETCH(QByteArray, own);
        QFETCH(QImage, image);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        auto* mime = new QMimeData;
        // Null fields leave that format off, so each row chooses which kinds of data the clipboard
        // holds.
        if (!own.isNull())
            mime->setData(kType, own);
        if (!image.isNull())
            mime->setImageData(image);
        if (!text.isNull())
            mime->setText(text);
        QGuiApplication::clipboard()->setMimeData(mime);
        // A successful paste must add exactly one undo step.
        const int steps = mainWindow()->document().undoStack()->count();
        click("URPaste");
        if (expected.isEmpty()) {
            QCOMPARE(m_dialogs->beeps, 1);
            // The box must equal its snapshot after the beep.
            QCOMPARE(mainWindow()->document().box(1).pixels, m_initial[1]);
            return;
        }
        QCOMPARE(m_dialogs->beeps, 0);
        QCOMPARE(rows(mainWindow()->document().box(1).pixels), expected);
        QCOMPARE(mainWindow()->document().undoStack()->count(), steps + 1);
    }

    // A picture larger than a box is never cut without a word: one large
    // enough for the block offers it, a smaller one is pasted and the cut told.
    void largePictureIsNeverCutSilently_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("choice"); // the button pressed; -2 when nothing is asked
        QTest::addColumn<QString>("boxes"); // the boxes that change: "block", "one" or ""
        QTest::addColumn<QString>("told"); // the start of the alert; empty for none
        QTest::newRow("16x16, as the block") << QSize(16, 16) << 0 << "block"
                                             << "";
        QTest::newRow("24x16, top-left tile only") << QSize(24, 16) << 1 << "one"
                                                   << "";
        QTest::newRow("16x16, cancelled") << QSize(16, 16) << 2 << ""
                                          << "";
        QTest::newRow("16x16, closed") << QSize(16, 16) << -1 << ""
                                       << "";
        QTest::newRow("12x8: pasted, the cut told")
            << QSize(12, 8) << -2 << "one"
            << "The picture on the clipboard is 12x8 pixels: only its top-left 8x8 pixels were pasted";
        QTest::newRow("8x8: nothing to tell") << QSize(8, 8) << -2 << "one"
                                              << "";
    }
    void largePictureIsNeverCutSilently()
    {
        QFETCH(QSize, size);
        QFETCH(int, choice);
        QFETCH(QString, boxes);
        QFETCH(QString, told);
        MainWindow* w = mainWindow();
        // One row pattern is used for every height. Width 16 gives "0123012301230123", and since 4
        // divides 8, every 8x8 quarter and every top-left tile reads "01230123" on each row.
        const QByteArray row = QByteArray("0123").repeated(8).left(size.width());
        auto* mime = new QMimeData;
        mime->setImageData(imageOf(row.repeated(size.height()), size.width(), size.height()));
        QGuiApplication::clipboard()->setMimeData(mime);
        // For choice -2 nothing is scripted and no question is expected. For -1 the scripted
        // answer stands for a closed dialog.
        if (choice >= -1)
            m_dialogs->choiceAnswers = {choice};
        click("URPaste");
        // Of these sizes, only the 16x16 and 24x16 pictures ask a question; 12x8 and 8x8 go
        // straight into the box.
        QCOMPARE(m_dialogs->choiceTexts.size(), choice >= -1 ? 1 : 0);
        if (choice >= -1) {
            QVERIFY(m_dialogs->choiceTexts.first().contains(
                QStringLiteral("%1x%2 pixels").arg(size.width()).arg(size.height())));
            QCOMPARE(m_dialogs->choiceButtons.first(),
                     (QStringList{"Paste as 2x2 Block", "Top-Left 8x8 Only", "Cancel"}));
        }
        const QByteArray tile = QByteArray("01230123").repeated(8);
        for (int box = 0; box < kBoxCount; ++box) {
            // "block" changes all four boxes even though the upper-right box's Paste was clicked,
            // while "one" changes box 1 alone.
            const bool changed = boxes == "block" || (boxes == "one" && box == 1);
            QCOMPARE(rows(w->document().box(box).pixels), changed ? tile : rows(m_initial[box]));
        }
        // Among these rows, only 12x8 drops part of the picture without asking and so raises an
        // alert; 8x8 drops nothing.
        QCOMPARE(m_dialogs->alerts.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(m_dialogs->alerts.first().startsWith(told), qPrintable(m_dialogs->alerts.first()));
        QCOMPARE(m_dialogs->beeps, 0);
    }

    // The block is the four boxes as one 16x16 picture: upper left, upper right,
    // lower left, lower right.
    void copyBlockPutsOneImage()
    {
        mainWindow()->action(ActionId::EditCopyBlock)->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), QSize(16, 16));
        // Maps box order to block position: 0 upper left, 1 upper right, 2 lower left, 3 lower
        // right.
        const QPoint corners[kBoxCount] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
        for (int box = 0; box < kBoxCount; ++box)
            for (int k = 0; k < kTilePixels; ++k) {
                const int x = k % kTileSide, y = k / kTileSide;
                QCOMPARE(image.pixelColor(corners[box] + QPoint(x, y)),
                         mainWindow()->document().colors()[m_initial[box][pixelIndex(x, y)]]);
            }
        // Block digits run row-major across all 16 columns, so block pixel (x, y) is index y * 16
        // + x; for example, (5, 2) is index 37.
        const QByteArray digits = data->data(QString::fromLatin1(kBlockMimeType));
        QCOMPARE(digits.size(), 256);
        QCOMPARE(data->text(), QString::fromLatin1(digits));
        QCOMPARE(digits.mid(2 * 16 + 5, 1), QByteArray("3")); // the 3 at (5, 2) of the upper-left box
        QCOMPARE(digits.mid(8 * 16, 16), QByteArray("2222222233333333")); // tiles 3 and 4, all 2 and all 3
    }

    void pasteBlockIsOneStep()
    {
        MainWindow* w = mainWindow();
        // Each 16-wide row splits into two "01230123" halves, so every box should read that row
        // eight times.
        const QByteArray values = QByteArray("0123").repeated(4); // one row of 16
        QImage block = imageOf(values.repeated(16), 16, 16);
        auto* mime = new QMimeData;
        mime->setImageData(block);
        QGuiApplication::clipboard()->setMimeData(mime);
        const int steps = w->document().undoStack()->count();
        w->action(ActionId::EditPasteBlock)->trigger();
        QCOMPARE(m_dialogs->beeps, 0);
        // All four boxes change in a single undo step, and the one undo below restores all of
        // them.
        QCOMPARE(w->document().undoStack()->count(), steps + 1);
        for (int box = 0; box < kBoxCount; ++box) {
            QCOMPARE(rows(w->document().box(box).pixels), QByteArray("01230123").repeated(8));
            // A block paste keeps each box bound to tile box + 1.
            QCOMPARE(w->document().box(box).tile, box + 1);
        }
        w->document().undo();
        for (int box = 0; box < kBoxCount; ++box)
            QCOMPARE(w->document().box(box).pixels, m_initial[box]);

        // A tile's worth is not a block.
        mime = new QMimeData;
        // An 8x8 picture is too small for a block paste, which beeps and leaves the boxes alone.
        mime->setImageData(block.copy(0, 0, 8, 8));
        QGuiApplication::clipboard()->setMimeData(mime);
        w->action(ActionId::EditPasteBlock)->trigger();
        QCOMPARE(m_dialogs->beeps, 1);
        QCOMPARE(w->document().box(0).pixels, m_initial[0]);
    }

    void blockRoundTripsThroughTheClipboard()
    {
        MainWindow* w = mainWindow();
        w->action(ActionId::EditCopyBlock)->trigger();
        for (int box = 0; box < kBoxCount; ++box)
            w->document().setBoxPixels(box, filled(0), QStringLiteral("Paste"));
        w->action(ActionId::EditPasteBlock)->trigger();
        for (int box = 0; box < kBoxCount; ++box)
            QCOMPARE(w->document().box(box).pixels, m_initial[box]);
    }
};

// Generates main for the test class. The moc include follows because the Q_OBJECT class is
// declared in this .cpp file.
PW_TEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
