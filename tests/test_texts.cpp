// The texts Pixelwren reads from outside, parsed by core: the preferences
// file, the remembered view and a pasted picture. The window tests keep a few rows for the wiring.
#include "picturetext.h"
#include "prefs.h"
#include "viewstate.h"

#include <QPoint>
#include <QTest>

using namespace pw;

namespace {

QStringList keysOf(const PrefsData& prefs)
{
    QStringList keys;
    for (const std::string& key : prefs.keys)
        keys << QString::fromStdString(key);
    return keys;
}

// The view spans the array's bytes with an explicit size, so zero bytes inside (as in the binary
// row) are kept rather than ending the text. The QByteArray must outlive the view.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

// Each *_data slot fills a table of rows, and QTest then runs the slot of the same name once per
// row, fetching the columns with QFETCH.
class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void preferences_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QStringList>("keys");
        // Every keys column holds four entries. Here none is four empty strings, expected when the
        // text has no key lines at all.
        const QStringList defaults{"z", "x", "c", "v"};
        const QStringList none{"", "", "", ""};
        QTest::newRow("defaults") << QByteArray("0\nz\nx\nc\nv\n") << false << defaults;
        // Grid is on only when the first line is exactly 1. The rows below show that "2", "true"
        // and "1 " with a trailing blank all read as off, while their key lines are still read.
        QTest::newRow("grid on") << QByteArray("1\nz\nx\nc\nv\n") << true << defaults;
        // A lone "1" without a line end still turns the grid on, and the four missing key lines
        // read as empty.
        QTest::newRow("1 only") << QByteArray("1") << true << none;
        QTest::newRow("2 first line") << QByteArray("2\na\nb\nc\nd\n") << false << QStringList{"a", "b", "c", "d"};
        QTest::newRow("1 with a blank after it") << QByteArray("1 \nz\nx\nc\nv\n") << false << defaults;
        QTest::newRow("true") << QByteArray("true\nz\nx\nc\nv\n") << false << defaults;
        QTest::newRow("capital Z") << QByteArray("0\nZ\nx\nc\nv\n") << false << QStringList{"Z", "x", "c", "v"};
        // CR LF counts as a single line end, and a lone CR ends a line too.
        QTest::newRow("CR LF") << QByteArray("1\r\nq\r\nw\r\ne\r\nr\r\n") << true << QStringList{"q", "w", "e", "r"};
        QTest::newRow("lone CR") << QByteArray("1\rq\rw\re\rr\r") << true << QStringList{"q", "w", "e", "r"};
        // Only the first line and four key lines count. Here "e" and the final "0" are passed
        // over.
        QTest::newRow("more than five lines")
            << QByteArray("1\na\nb\nc\nd\ne\n0\n") << true << QStringList{"a", "b", "c", "d"};
        // Keys are not trimmed, so " ab " keeps its blanks. The UTF-8 bytes C3 A9 become one
        // character through fromStdString, an empty line gives an empty key, and an unended last
        // line is still read.
        QTest::newRow("keys kept as written, last line unended")
            << QByteArray("0\n ab \n\xC3\xA9\n\nv") << false << QStringList{" ab ", "\u00E9", "", "v"};
        // The length 17 keeps the zero bytes. Traced: "\x89PNG" is not 1, so the grid is off. The
        // "\r\n" ends one line, leaving "\x1a", three NULs and "IHDR\0" as keys, with the fourth
        // key empty.
        QTest::newRow("binary garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0", 17) << false
                                        << QStringList{"\x1a", QString(3, QChar(0)), QString("IHDR") + QChar(0), ""};
        QTest::newRow("empty file") << QByteArray() << false << none;
    }
    void preferences()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, grid);
        QFETCH(QStringList, keys);
        const PrefsData prefs = ParsePrefs(view(content));
        QCOMPARE(prefs.grid, grid);
        QCOMPARE(keysOf(prefs), keys);
        // What is written reads back the same.
        QCOMPARE(ParsePrefs(FormatPrefs(prefs)), prefs);
    }

    // What the view file gives; what does not read keeps its default.
    void viewState_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QPoint>("window"); // (-1, -1): none
        QTest::addColumn<QPoint>("picker");
        QTest::addColumn<int>("height");
        const QPoint none(-1, -1);
        // Both places are read as written, and a negative coordinate such as -5 is kept.
        QTest::newRow("as written") << QByteArray(
            "numbers=hex\n8x16=1\nwindow=10,20\npicker=400,-5\npicker-height=500\n")
                                    << true << true << QPoint(10, 20) << QPoint(400, -5) << 500;
        QTest::newRow("empty: the defaults") << QByteArray() << false << false << none << none << 0;
        QTest::newRow("CR LF, unknown keys passed over")
            << QByteArray("zoom=3\r\nnumbers=hex\r\n8x16=1\r\n") << true << true << none << none << 0;
        // Values must match exactly. HEX, yes, a single number, three numbers and a negative
        // height each fall back to their default.
        QTest::newRow("damaged values take the defaults")
            << QByteArray("numbers=HEX\n8x16=yes\nwindow=10\npicker=1,2,3\npicker-height=-4\n") << false << false
            << none << none << 0;
        // A coordinate too large for an int is refused, and the window place stays absent.
        QTest::newRow("a place far off any desktop")
            << QByteArray("window=99999999999,0\n") << false << false << none << none << 0;
        QTest::newRow("no line end at the end") << QByteArray("8x16=1") << false << true << none << none << 0;
    }
    void viewState()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, hex);
        QFETCH(bool, pairs);
        QFETCH(QPoint, window);
        QFETCH(QPoint, picker);
        QFETCH(int, height);
        const ViewState state = ParseViewState(view(text));
        QCOMPARE(state.numbers == NumberStyle::Hex, hex);
        QCOMPARE(state.spritePairs, pairs);
        // An absent place maps to (-1, -1), the marker the data columns use for none.
        const auto place = [](const std::optional<WindowPlace>& p) { return p ? QPoint(p->x, p->y) : QPoint(-1, -1); };
        QCOMPARE(place(state.mainWindow), window);
        QCOMPARE(place(state.picker), picker);
        QCOMPARE(state.pickerHeight, height);
        QCOMPARE(ParseViewState(FormatViewState(state)), state);
    }

    // Our own item is read leniently, text from elsewhere exactly; either way
    // the pixels come row by row, for a tile or a block alike.
    void pictureText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QByteArray>("expected"); // the pixels as digits, row by row; empty when refused
        // Both arrays hold 64 digits, one 8x8 tile's worth. In values the digits cycle 0123.
        const QByteArray zeros(64, '0');
        const QByteArray values = QByteArray("0123").repeated(16);
        QTest::newRow("exact") << values << 8 << false << values;
        QTest::newRow("short data, rest is 0") << QByteArray("0123") << 8 << false << "0123" + zeros.left(60);
        QTest::newRow("empty data") << QByteArray() << 8 << false << zeros;
        // Lenient reading looks only at the first side * side characters. The 9 here sits past the
        // 64th, so it is ignored. Compare the row where a 9 at position 64 refuses everything.
        QTest::newRow("70 characters, the last six ignored")
            << QByteArray(64, '1') + "922222" << 8 << false << QByteArray(64, '1');
        // Traced: "3 3x" gives 3, 0, 3, 0, because a blank and a letter each read as pixel 0. A
        // digit from 4 to 9 inside the range refuses the whole text instead.
        QTest::newRow("space and letter give 0")
            << "3 3x" + QByteArray(60, '2') << 8 << false << "3030" + QByteArray(60, '2');
        QTest::newRow("bytes outside ascii give 0")
            << "\xff\x80" + QByteArray(62, '1') << 8 << false << "00" + QByteArray(62, '1');
        QTest::newRow("a digit 4 refuses it all") << "4" + QByteArray(63, '1') << 8 << false << QByteArray();
        QTest::newRow("a 9 at the end refuses it all") << QByteArray(63, '1') + "9" << 8 << false << QByteArray();
        QTest::newRow("block: row by row over 16")
            << QByteArray("0123").repeated(64) << 16 << false << QByteArray("0123").repeated(64);
        // 64 digits for a 16x16 block fill its first 64 pixels, and the other 256 - 64 = 192 are
        // 0.
        QTest::newRow("block: a tile's worth, rest is 0") << values << 16 << false << values + QByteArray(192, '0');
        QTest::newRow("block: a 4 past the 64th refuses it all") << values + "4" << 16 << false << QByteArray();

        // Exact reading needs exactly side * side characters, each of them 0 to 3.
        QTest::newRow("exactly: 64 digits") << values << 8 << true << values;
        QTest::newRow("exactly: 256 digits for a block")
            << QByteArray("3210").repeated(64) << 16 << true << QByteArray("3210").repeated(64);
        QTest::newRow("exactly: 63 digits refused") << QByteArray(63, '1') << 8 << true << QByteArray();
        QTest::newRow("exactly: 65 digits refused") << QByteArray(65, '1') << 8 << true << QByteArray();
        QTest::newRow("exactly: a tile's digits for a block refused") << values << 16 << true << QByteArray();
        QTest::newRow("exactly: a letter refused") << "x" + QByteArray(63, '1') << 8 << true << QByteArray();
        QTest::newRow("exactly: a blank refused")
            << QByteArray(32, '1') + " " + QByteArray(31, '1') << 8 << true << QByteArray();
        QTest::newRow("exactly: a 4 refused") << QByteArray(63, '1') + "4" << 8 << true << QByteArray();
        // The empty text is refused in exact reading, unlike the lenient row, which gives all
        // zeros.
        QTest::newRow("exactly: nothing refused") << QByteArray() << 8 << true << QByteArray();
    }
    void pictureText()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, side);
        QFETCH(bool, exact);
        QFETCH(QByteArray, expected);
        const std::optional<PixelPicture> picture
            = ParsePictureText(view(data), side, exact ? DigitReading::Exact : DigitReading::Lenient);
        // An empty expected value marks a refusal, so a parsed picture must exist exactly when
        // expected is non-empty.
        QCOMPARE(picture.has_value(), !expected.isEmpty());
        if (!picture)
            return;
        QCOMPARE(picture->width, side);
        QCOMPARE(picture->height, side);
        // FormatPictureText writes every pixel as one digit. Comparing its output with expected
        // therefore checks all pixels in row order.
        QCOMPARE(QByteArray::fromStdString(FormatPictureText(*picture)), expected);
    }

    // Row by row: the digit of pixel (x, y) is at y * width + x.
    void pictureTextIsRowByRow()
    {
        PixelPicture picture(16, 16);
        picture.set(5, 2, 3);
        picture.set(15, 15, 2);
        const std::string text = FormatPictureText(picture);
        QCOMPARE(text.size(), std::size_t(256));
        // Pixel (5, 2) lands at 2 * 16 + 5 = 37.
        QCOMPARE(text[2 * 16 + 5], '3');
        // Pixel (15, 15) is the last digit, 15 * 16 + 15 = 255.
        QCOMPARE(text[255], '2');
        QCOMPARE(ParsePictureText(text, 16, DigitReading::Exact), std::optional<PixelPicture>(picture));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestTexts)
#include "test_texts.moc"
