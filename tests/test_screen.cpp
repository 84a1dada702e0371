// From a picture to tiles, nametable, attributes, metasprite and palette, and
// the forms a build includes them in; the pictures are drawn here with QImage.
#include "buildoutput.h"
#include "rle.h"
#include "screen.h"
#include "screenimagefile.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace pw;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sets the tile tables draw in: value v of set 0 is kGrey[v].
const Bytes kGrey = {0x0F, 0x00, 0x10, 0x30};

QRgb rgbOf(std::uint8_t nes)
{
    const Rgb c = DefaultMasterPalette()[nes];
    return qRgb(c.r, c.g, c.b);
}

// The value of pixel (x, y) of pattern letter: mixed, so no two letters and
// no flip of a letter look alike.
int patternValue(char letter, int x, int y)
{
    std::uint32_t h = std::uint32_t(letter) * 2654435761u ^ std::uint32_t(x * 97 + y * 13 + 7) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int(h % 4);
}

// A picture of 8x8 cells from a layout of two-character cells, rows split by
// '/': a letter names a pattern ('_' blank, all value 0), then '.', 'h', 'v'
// or 'b' flips it (horizontally, vertically, both). Drawn in kGrey.
QImage picture(const QString& layout)
{
    const QStringList rows = layout.split(QLatin1Char('/'));
    const int wide = int(rows.first().size() / 2);
    QImage image(wide * 8, int(rows.size()) * 8, QImage::Format_ARGB32);
    for (int cy = 0; cy < rows.size(); ++cy)
        for (int cx = 0; cx < wide; ++cx) {
            const char letter = rows[cy].at(2 * cx).toLatin1();
            const char flip = rows[cy].at(2 * cx + 1).toLatin1();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int sx = flip == 'h' || flip == 'b' ? 7 - x : x;
                    const int sy = flip == 'v' || flip == 'b' ? 7 - y : y;
                    const int v = letter == '_' ? 0 : patternValue(letter, sx, sy);
                    image.setPixel(cx * 8 + x, cy * 8 + y, rgbOf(kGrey[std::size_t(v)]));
                }
        }
    return image;
}

Result<ScreenData> build(const QImage& image, const ScreenOptions& options)
{
    QImage converted;
    return BuildScreen(ArgbSource(image, converted), options);
}

QByteArray bytes(const Bytes& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The 16 CHR bytes of pattern letter, flipped as in a layout ('.', 'h', 'v', 'b').
QByteArray tileBytes(char letter, char flip = '.')
{
    QByteArray out(16, '\0');
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int v
                = patternValue(letter, flip == 'h' || flip == 'b' ? 7 - x : x, flip == 'v' || flip == 'b' ? 7 - y : y);
            out[y] = char(out[y] | ((v & 1) << (7 - x)));
            out[8 + y] = char(out[8 + y] | ((v >> 1) << (7 - x)));
        }
    return out;
}

// An attribute byte from the sets of its four areas, as the hardware reads it.
int attributeByte(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    return topLeft | topRight << 2 | bottomLeft << 4 | bottomRight << 6;
}

// The bytes the asm or C text lists, in order.
Bytes listed(const Bytes& text)
{
    Bytes out;
    static const QRegularExpression number(QStringLiteral("(?:\\$|0x)([0-9A-Fa-f]{2})\\b"));
    const QString s = QString::fromLatin1(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
    for (auto it = number.globalMatch(s); it.hasNext();)
        out.push_back(std::uint8_t(it.next().captured(1).toUInt(nullptr, 16)));
    return out;
}

} // namespace

class TestScreen : public QObject {
    Q_OBJECT

private slots:
    // Small pictures with known tiles: repeats stored once, flips matched only
    // for sprites, and the numbers the nametable or metasprite gives them.
    void tiles_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("sprites");
        QTest::addColumn<bool>("dedupe");
        QTest::addColumn<int>("base");
        QTest::addColumn<QList<int>>("keep");
        QTest::addColumn<QString>("tiles"); // the CHR as cells of a layout, "x." a blank tile
        QTest::addColumn<QByteArray>("data"); // the nametable rows, or the metasprite
        using K = QList<int>;
        QTest::newRow("all different") << "A.B./C.D." << false << true << 0 << K{} << "A.B.C.D."
                                       << QByteArray("\x00\x01\x02\x03", 4);
        QTest::newRow("a repeat is stored once")
            << "A.B.A.A." << false << true << 0 << K{} << "A.B." << QByteArray("\x00\x01\x00\x00", 4);
        QTest::newRow("a background cannot flip")
            << "A.Ah" << false << true << 0 << K{} << "A.Ah" << QByteArray("\x00\x01", 2);
        QTest::newRow("no dedupe keeps every tile")
            << "A.A.B." << false << false << 0 << K{} << "A.A.B." << QByteArray("\x00\x01\x02", 3);
        QTest::newRow("base shifts the numbers")
            << "A.B.A." << false << true << 0x10 << K{} << "A.B." << QByteArray("\x10\x11\x10", 3);
        QTest::newRow("a kept tile stays at its own number, and repeats use it")
            << "A.B.A.C." << false << true << 0 << K{2} << "B.C.A." << QByteArray("\x02\x00\x02\x01", 4);
        QTest::newRow("a kept tile leaves a gap the others fill")
            << "A.B.C.A." << false << true << 0 << K{3} << "B.C.x.A." << QByteArray("\x03\x00\x01\x03", 4);
        QTest::newRow("sprite flips match one tile") << "A.Ah/AvAb" << true << true << 0 << K{} << "A."
                                                     << QByteArray("\x00\x00\x00\x00"
                                                                   "\x08\x00\x00\x40"
                                                                   "\x00\x08\x00\x80"
                                                                   "\x08\x08\x00\xC0\x80",
                                                                   17);
        QTest::newRow("blank sprites are left out") << "_.A./B._." << true << true << 0 << K{} << "A.B."
                                                    << QByteArray("\x08\x00\x00\x00\x00\x08\x01\x00\x80", 9);
    }
    void tiles()
    {
        QFETCH(QString, layout);
        QFETCH(bool, sprites);
        QFETCH(bool, dedupe);
        QFETCH(int, base);
        QFETCH(QList<int>, keep);
        QFETCH(QString, tiles);
        QFETCH(QByteArray, data);
        ScreenOptions options;
        options.sprites = sprites;
        options.dedupe = dedupe;
        options.base = base;
        options.keep.assign(keep.begin(), keep.end());
        options.sets = kGrey;
        const Result<ScreenData> built = build(picture(layout), options);
        QVERIFY(built);
        const ScreenData& out = built.value;
        QByteArray expected;
        for (qsizetype i = 0; i + 1 < tiles.size(); i += 2)
            expected += tiles.at(i) == QLatin1Char('x') ? QByteArray(16, '\0')
                                                        : tileBytes(tiles.at(i).toLatin1(), tiles.at(i + 1).toLatin1());
        QCOMPARE(bytes(out.chr), expected);
        QCOMPARE(bytes(sprites ? out.metasprite : out.nametable), data);
        QCOMPARE(out.changedPixels, 0);
    }

    // 8x16 sprites are pairs: the top tile even, and a vertical flip swaps the halves.
    void tallSpritesFlipAsPairs()
    {
        ScreenOptions options;
        options.sprites = true;
        options.tall = true;
        options.sets = kGrey;
        const Result<ScreenData> built = build(picture(QStringLiteral("A.Bv/B.Av")), options);
        QVERIFY(built);
        QCOMPARE(bytes(built.value.chr), tileBytes('A') + tileBytes('B'));
        QCOMPARE(bytes(built.value.metasprite), QByteArray("\x00\x00\x00\x00\x08\x00\x00\x80\x80", 9));
        options.base = 1;
        QCOMPARE(build(picture(QStringLiteral("A./B.")), options).status.code, Status::Code::ScreenBaseOdd);
    }

    // Each 16x16 area takes the set that changes the fewest pixels; the attribute
    // bytes pack four areas, and the last row of a screen is half a row.
    void attributesTakeTheCheapestSet()
    {
        QImage image(256, 240, QImage::Format_ARGB32);
        image.fill(rgbOf(0x0F));
        const auto area = [&image](int ax, int ay, std::uint8_t colour, int pixels) {
            for (int i = 0; i < pixels; ++i)
                image.setPixel(ax * 16 + i % 16, ay * 16 + i / 16, rgbOf(colour));
        };
        area(1, 0, 0x16, 40); // set 1 holds $16
        area(0, 1, 0x2A, 30); // set 2 holds $2A
        area(3, 1, 0x22, 20); // set 3 holds $22, set 1 only $16: 6 pixels change with set 3
        area(3, 1, 0x16, 6);
        area(5, 14, 0x22, 10); // the half row at the bottom
        ScreenOptions options;
        options.sets = {0x0F, 0x00, 0x10, 0x30, 0x0F, 0x16, 0x27, 0x18, 0x0F, 0x1A, 0x2A, 0x3A, 0x0F, 0x12, 0x22, 0x32};
        const Result<ScreenData> built = build(image, options);
        QVERIFY(built);
        const ScreenData& out = built.value;
        QCOMPARE(out.nametable.size(), kNamWithAttributesBytes);
        QCOMPARE(out.screens, 1);
        const std::uint8_t* attributes = out.nametable.data() + kNametableCells;
        QCOMPARE(int(attributes[0]), attributeByte(0, 1, 2, 0));
        QCOMPARE(int(attributes[1]), attributeByte(0, 0, 0, 3));
        QCOMPARE(int(attributes[7 * 8 + 2]), attributeByte(0, 3, 0, 0));
        QCOMPARE(out.changedPixels, 6);
        QCOMPARE(bytes(Bytes(out.palette.begin(), out.palette.end())), bytes(options.sets));
    }

    // Without sets given, the picture's colours are packed into four sets, the
    // most common colour the backdrop; more than fits is refused with the numbers.
    void setsChosenFromThePicture_data()
    {
        QTest::addColumn<QList<QList<int>>>("areas"); // the colours of each 16x16 area, left to right
        QTest::addColumn<int>("problem");
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QByteArray>("palette");
        using A = QList<QList<int>>;
        QTest::newRow("two areas share a set")
            << A{{0x16, 0x27}, {0x27, 0x18}, {0x12}} << int(Status::Code::Ok) << QList<qint64>{}
            << QByteArray("\x0F\x16\x18\x27\x0F\x12\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F", 16);
        // A first fit takes five sets here; pairing {1,2} with {2,4} and {1,3} with {3,5} takes four.
        QTest::newRow("four sets found where a first fit needs five")
            << A{{0x01, 0x02}, {0x01, 0x03}, {0x02, 0x04}, {0x03, 0x05}, {0x06, 0x07, 0x08}, {0x09, 0x0A, 0x0B}}
            << int(Status::Code::Ok) << QList<qint64>{}
            << QByteArray("\x0F\x06\x07\x08\x0F\x09\x0A\x0B\x0F\x01\x02\x04\x0F\x01\x03\x05", 16);
        QTest::newRow("five colour sets")
            << A{{0x01, 0x02, 0x03}, {0x04, 0x05, 0x06}, {0x07, 0x08, 0x09}, {0x0A, 0x0B, 0x0C}, {0x11, 0x12, 0x13}}
            << int(Status::Code::ScreenTooManyColourSets) << QList<qint64>{5, 15} << QByteArray();
        QTest::newRow("an area of four colours besides the backdrop")
            << A{{0x01}, {0x02, 0x03, 0x04, 0x05}} << int(Status::Code::ScreenAreaTooManyColours)
            << QList<qint64>{16, 0, 4} << QByteArray();
    }
    void setsChosenFromThePicture()
    {
        QFETCH(QList<QList<int>>, areas);
        QFETCH(int, problem);
        QFETCH(QList<qint64>, values);
        QFETCH(QByteArray, palette);
        QImage image(int(areas.size()) * 16, 16, QImage::Format_ARGB32);
        image.fill(rgbOf(0x0F));
        for (int a = 0; a < areas.size(); ++a)
            for (int c = 0; c < areas[a].size(); ++c)
                for (int y = 0; y < 2; ++y)
                    image.setPixel(a * 16 + c, y, rgbOf(std::uint8_t(areas[a][c])));
        const Result<ScreenData> built = build(image, ScreenOptions());
        const Status& result = built.status;
        QCOMPARE(int(result.code), problem);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(result.numbers[std::size_t(i)], values[i]);
        if (result.ok())
            QCOMPARE(bytes(Bytes(built.value.palette.begin(), built.value.palette.end())), palette);
    }

    // Refusals carry their numbers; nothing is half made.
    void refusals_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QList<qint64>>("values");
        QTest::newRow("257 tiles") << 257 * 8 << 8 << 0 << int(Status::Code::ScreenTooManyTiles)
                                   << QList<qint64>{257, 256};
        QTest::newRow("256 tiles fit") << 256 * 8 << 8 << 0 << int(Status::Code::Ok) << QList<qint64>{};
        QTest::newRow("256 tiles from $01")
            << 256 * 8 << 8 << 1 << int(Status::Code::ScreenTooManyTiles) << QList<qint64>{256, 255};
        QTest::newRow("width not a multiple of 8")
            << 20 << 8 << 0 << int(Status::Code::ScreenSideNotMultiple) << QList<qint64>{20, 8, 8};
        QTest::newRow("height not a multiple of 8")
            << 8 << 12 << 0 << int(Status::Code::ScreenSideNotMultiple) << QList<qint64>{8, 12, 8};
    }
    void refusals()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, base);
        QFETCH(int, problem);
        QFETCH(QList<qint64>, values);
        // Every cell a different tile: one pixel marks the cell's number in binary.
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(rgbOf(0x0F));
        for (int cell = 0; cell < (width / 8) * (height / 8); ++cell)
            for (int bit = 0; bit < 9; ++bit)
                if (cell & (1 << bit))
                    image.setPixel((cell % (width / 8)) * 8 + bit % 8, bit / 8, rgbOf(0x30));
        ScreenOptions options;
        options.base = base;
        const Status result = build(image, options).status;
        QCOMPARE(int(result.code), problem);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(result.numbers[std::size_t(i)], values[i]);
    }

    // A bank that holds tiles: the picture reuses them, and only its new tiles
    // are added, after the bank's last tile that is not blank.
    void appendToABank()
    {
        ScreenOptions options;
        options.sets = kGrey;
        const QByteArray bank
            = tileBytes('A') + tileBytes('B') + QByteArray(16, '\0') + tileBytes('C') + QByteArray(32, '\0');
        options.bank = Bytes(bank.begin(), bank.end());
        const Result<ScreenData> built = build(picture(QStringLiteral("C.D.A./E.D.__")), options);
        QVERIFY(built);
        const ScreenData& out = built.value;
        QCOMPARE(bytes(out.chr), tileBytes('A') + tileBytes('B') + QByteArray(16, '\0') + tileBytes('C')
                                     + tileBytes('D') + tileBytes('E'));
        QCOMPARE(bytes(out.nametable), QByteArray("\x03\x04\x00\x05\x04\x02", 6));
        QCOMPARE(out.newTiles, 2);
        QCOMPARE(out.reusedTiles, 3);
        // Blanks after the bank's last tile are room: a blank of the picture is
        // stored where it cannot be taken by a tile placed before it.
        const QByteArray roomy = tileBytes('A') + QByteArray(32, '\0');
        options.bank = Bytes(roomy.begin(), roomy.end());
        const Result<ScreenData> roomier = build(picture(QStringLiteral("B.__A.")), options);
        QVERIFY(roomier);
        QCOMPARE(bytes(roomier.value.chr), tileBytes('A') + tileBytes('B') + QByteArray(16, '\0'));
        QCOMPARE(bytes(roomier.value.nametable), QByteArray("\x01\x02\x00", 3));
        options.bank = Bytes(20, 0);
        QCOMPARE(build(picture(QStringLiteral("A.")), options).status.code, Status::Code::ScreenBankNotTiles);
    }

    // Whole screens side by side are several nametables in reading order; other sizes are rows.
    void nametableShapes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("screens");
        QTest::newRow("one screen") << 256 << 240 << 1024 << 1;
        QTest::newRow("two screens wide") << 512 << 240 << 2048 << 2;
        QTest::newRow("two screens high") << 256 << 480 << 2048 << 2;
        QTest::newRow("a small picture is rows") << 64 << 24 << 24 << 0;
        QTest::newRow("a screen cut short is rows") << 256 << 232 << 928 << 0;
    }
    void nametableShapes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bytes);
        QFETCH(int, screens);
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(rgbOf(0x0F));
        image.setPixel(width - 1, height - 1, rgbOf(0x30)); // the last tile differs
        const Result<ScreenData> built = build(image, ScreenOptions());
        QVERIFY(built);
        const ScreenData& out = built.value;
        QCOMPARE(int(out.nametable.size()), bytes);
        QCOMPARE(out.screens, screens);
        const std::size_t last = screens ? out.nametable.size() - kAttributeBytes - 1 : out.nametable.size() - 1;
        QCOMPARE(int(out.nametable[last]), 1);
        QCOMPARE(std::count(out.nametable.begin(), out.nametable.begin() + std::ptrdiff_t(last), 1), 0);
    }

    // Colours off the master palette take the nearest NES colour and are counted.
    void offPaletteColoursAreCounted()
    {
        QImage image = picture(QStringLiteral("A."));
        image.setPixel(0, 0, qRgb(1, 2, 3)); // nearest black, shown as black
        ScreenOptions options;
        options.sets = kGrey;
        const Result<ScreenData> first = build(image, options);
        QVERIFY(first);
        QCOMPARE(first.value.changedPixels, 1);
        QCOMPARE(NearestNesColour(Rgb{1, 2, 3}, DefaultMasterPalette()), std::uint8_t(0x0F));
        const Result<ScreenData> second = build(image, options);
        QVERIFY(second);
        QCOMPARE(bytes(first.value.chr), bytes(second.value.chr));
    }

    void rleRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("stream"); // empty: only the round trip is checked
        QTest::newRow("empty") << QByteArray() << QByteArray("\x00\x00\x00", 3);
        QTest::newRow("a run") << QByteArray("\x01\x01\x01\x02", 4) << QByteArray("\x00\x01\x00\x02\x02\x00\x00", 7);
        QTest::newRow("a pair is two bytes") << QByteArray("\x05\x05", 2) << QByteArray("\x00\x05\x05\x00\x00", 5);
        QTest::newRow("the tag skips used values")
            << QByteArray("\x00\x01\x03", 3) << QByteArray("\x02\x00\x01\x03\x02\x00", 6);
        QTest::newRow("a run longer than 255") << QByteArray(700, '\x24') << QByteArray();
        QByteArray mixed;
        for (int i = 0; i < 1024; ++i)
            mixed += char((i / 37) % 200 + 1);
        QTest::newRow("a nametable's worth") << mixed << QByteArray();
    }
    void rleRoundTrip()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, stream);
        const Bytes in(data.begin(), data.end());
        const std::optional<Bytes> packed = EncodeRle(in);
        QVERIFY(packed);
        if (!stream.isEmpty())
            QCOMPARE(bytes(*packed), stream);
        const std::optional<Bytes> unpacked = rle::decode(*packed);
        QVERIFY(unpacked);
        QCOMPARE(bytes(*unpacked), data);
    }

    void rleRefusesWhatItCannotDo()
    {
        Bytes every(256);
        for (int i = 0; i < 256; ++i)
            every[std::size_t(i)] = std::uint8_t(i);
        QVERIFY(!EncodeRle(every));
        QVERIFY(!rle::decode(Bytes{0x00, 0x01})); // no end
        QVERIFY(!rle::decode(Bytes{0x00, 0x00, 0x03})); // a repeat before any byte
    }

    // asm and C texts list the same bytes, under a label made from the file name.
    void asmAndCListTheBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("asm") << int(OutputFormat::Asm) << QByteArray("title_nam:\n\t.byte $00,$07,");
        QTest::newRow("c") << int(OutputFormat::C) << QByteArray("const unsigned char title_nam[] = {\n\t0x00,0x07,");
    }
    void asmAndCListTheBytes()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, head);
        Bytes data(37);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(i * 7);
        const Bytes text = FormatOutput(data, OutputFormat(format), OutputLabel("out/title.nam"));
        QVERIFY2(bytes(text).startsWith(head), bytes(text).constData());
        QCOMPARE(bytes(listed(text)), bytes(data));
        QCOMPARE(bytes(text).count('\n'), format == int(OutputFormat::Asm) ? 4 : 5);
        QCOMPARE(OutputLabel("8-bit title.chr"), std::string("_8_bit_title_chr"));
    }
};

QTEST_APPLESS_MAIN(TestScreen)
#include "test_screen.moc"
