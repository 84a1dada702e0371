/*
 * Tests the conversion between CHR tile bytes and sheets of 2-bit pixel values in 8x8 and 8x16
 * order, with cell positions, padding and size refusals. Tests the mapping of ARGB and indexed
 * images to values against four display colours, with a count of approximated pixels; a
 * brute-force nearestValue is the reference for the fast path. Tests reading an indexed image
 * straight into tile bytes, which must agree with mapping it first and then reading the sheet, in
 * both results and refusals. Also tests fitting import and export ranges into a bank, and parsing,
 * fitting and formatting the text record a sheet carries.
 */
#include "sheet.h"
#include "sheetimage.h"
#include "sheetrange.h"
#include "sheetrecord.h"

#include <QTest>

#include <cstring>
#include <random>

using namespace pw;

Q_DECLARE_METATYPE(pw::SheetOrder)
Q_DECLARE_METATYPE(pw::SourceImage::Kind)
Q_DECLARE_METATYPE(pw::Status::Code)

namespace {

constexpr SheetOrder kRows = SheetOrder::Tiles8x8;
constexpr SheetOrder kPairs = SheetOrder::Sprites8x16;

// A fixed seed makes each row's bank the same on every run. roundTrip seeds with the tile count.
std::vector<std::uint8_t> randomBank(std::size_t tiles, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(tiles * kTileBytes);
    for (auto& b : bytes)
        b = std::uint8_t(random());
    return bytes;
}

// Marks a tile cell by writing id in binary across its top row (value 1 for a
// set bit), so that the tile read from the cell has id as its first byte.
void markCell(PixelPicture& sheet, int left, int top, int id)
{
    // Bit 7 goes to x 0, so a value of 1 puts the bit in plane 0 only, and row 0's plane-0 byte
    // becomes id. The id must fit in 8 bits; importCells uses ids up to 35.
    for (int x = 0; x < kTileSide; ++x)
        sheet.set(left + x, top, std::uint8_t((id >> (7 - x)) & 1));
}

// Display colours that are easy to reason about: black, red, green, blue.
const DisplayColours kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The image points into the vector without copying it, so the vector must outlive it. Padding
// counts as whole pixels after each row, and bytesPerLine includes them.
SourceImage argbImage(const std::vector<std::uint32_t>& pixels, int width, int height, int padding = 0)
{
    SourceImage image;
    image.kind = SourceImage::Kind::Argb;
    image.width = width;
    image.height = height;
    image.pixels = reinterpret_cast<const std::uint8_t*>(pixels.data());
    image.bytesPerLine = std::size_t(width + padding) * 4;
    return image;
}

// The nearest colour as the rule says it, with no cache: the reference for the fast path.
int nearestValue(std::uint32_t argb, const DisplayColours& colours, bool& exact)
{
    exact = true;
    // A fully transparent pixel maps to 0 and counts as exact. Any other alpha is ignored and the
    // pixel is matched by its RGB.
    if (argb >> 24 == 0)
        return 0;
    int best = 0;
    long bestDistance = -1;
    for (int v = 0; v < 4; ++v) {
        long d = 0;
        for (int shift : {0, 8, 16}) {
            const long c = long((argb >> shift) & 0xFF) - long((colours[v] >> shift) & 0xFF);
            d += c * c;
        }
        // The strict less-than keeps the lower value on a tie. For example, 0xFF808000 is 32513
        // from both red and green, so it takes 1.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    exact = bestDistance == 0;
    return best;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    // Each row: an order, a number of tiles and the height of their sheet.
    void roundTrip_data()
    {
        QTest::addColumn<SheetOrder>("order");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("8x8: one tile") << kRows << 1 << 8;
        // A sheet is 16 cells wide, so 17 tiles need two rows (16 pixels) and 512 tiles need 32
        // rows (256 pixels).
        QTest::newRow("8x8: one full row") << kRows << 16 << 8;
        QTest::newRow("8x8: one past a row") << kRows << 17 << 16;
        QTest::newRow("8x8: a CHR bank") << kRows << 512 << 256;
        // In 8x16 order, a row 16 pixels high holds 32 tiles, so even one tile makes the sheet 16
        // high.
        QTest::newRow("8x16: one tile") << kPairs << 1 << 16;
        QTest::newRow("8x16: odd count") << kPairs << 33 << 32;
        QTest::newRow("8x16: one full row") << kPairs << 32 << 16;
        QTest::newRow("8x16: a CHR bank") << kPairs << 512 << 256;
        QTest::newRow("8x8: no tiles") << kRows << 0 << 0;
    }
    void roundTrip()
    {
        QFETCH(SheetOrder, order);
        QFETCH(int, count);
        QFETCH(int, height);
        const auto bank = randomBank(std::size_t(count), unsigned(count));
        const PixelPicture sheet = TilesToSheet(bank.data(), std::size_t(count), order);
        QCOMPARE(sheet.width, kSheetWidth);
        QCOMPARE(sheet.height, height);
        QVERIFY(std::all_of(sheet.values.begin(), sheet.values.end(), [](int v) { return v <= 3; }));
        // An empty sheet is not read back, because SheetToTiles refuses an empty sheet (see
        // wrongSizes).
        if (count == 0)
            return;

        const Result<std::vector<std::uint8_t>> read = SheetToTiles(sheet, order);
        QVERIFY(read);
        const std::vector<std::uint8_t>& again = read.value;
        // Reading gives one tile for every cell of the sheet. For 17 tiles, that is 16 across and
        // 2 down, so 32 tiles, of which the last 15 are padding.
        QCOMPARE(again.size(), std::size_t(kSheetWidth / 8 * height / 8 * kTileBytes));
        QVERIFY(std::equal(bank.begin(), bank.end(), again.begin()));
        // The cells past the last tile are padding of value 0.
        QVERIFY(std::all_of(again.begin() + bank.size(), again.end(), [](int b) { return b == 0; }));
    }

    void pixelsMatchTheDecodedTile()
    {
        // Plane 0 row 0 = 0b10000001, plane 1 row 0 = 0b11000000, plane 1 row 7 = 1.
        std::uint8_t tile[kTileBytes] = {0x81, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x01};
        const PixelPicture sheet = TilesToSheet(tile, 1, kRows);
        // A pixel's value is its plane-0 bit plus twice its plane-1 bit. At x 0 both bits are set,
        // giving 3; at x 1 only plane 1 is set, giving 2.
        QCOMPARE(sheet.at(0, 0), 3);
        QCOMPARE(sheet.at(1, 0), 2);
        QCOMPARE(sheet.at(7, 0), 1);
        QCOMPARE(sheet.at(7, 7), 2);
        QCOMPARE(sheet.at(2, 0), 0);
        // Pixel (8, 0) lies in the padding cell beside the only tile.
        QCOMPARE(sheet.at(8, 0), 0);
    }

    // Each row: an order, a tile within the range exported, and its cell's upper left pixel.
    void exportCells_data()
    {
        QTest::addColumn<SheetOrder>("order");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // In 8x8 order, tile t sits at x = t % 16 * 8 and y = t / 16 * 8.
        QTest::newRow("8x8: first") << kRows << 0 << 0 << 0;
        QTest::newRow("8x8: second") << kRows << 1 << 8 << 0;
        QTest::newRow("8x8: end of row") << kRows << 15 << 120 << 0;
        QTest::newRow("8x8: second row") << kRows << 16 << 0 << 8;
        // In 8x16 order, tile t belongs to pair t / 2, which sits at x = pair % 16 * 8. Even tiles
        // go on top and odd tiles below. Tile 31 is pair 15, lower half, so its cell is at (120,
        // 8).
        QTest::newRow("8x16: first on top") << kPairs << 0 << 0 << 0;
        QTest::newRow("8x16: second below it") << kPairs << 1 << 0 << 8;
        QTest::newRow("8x16: third on top beside") << kPairs << 2 << 8 << 0;
        QTest::newRow("8x16: fourth below it") << kPairs << 3 << 8 << 8;
        QTest::newRow("8x16: end of row") << kPairs << 31 << 120 << 8;
        QTest::newRow("8x16: second row") << kPairs << 32 << 0 << 16;
    }
    void exportCells()
    {
        QFETCH(SheetOrder, order);
        QFETCH(int, tile);
        QFETCH(int, left);
        QFETCH(int, top);
        constexpr int kCount = 40;
        std::vector<std::uint8_t> bank(kCount * kTileBytes, 0);
        // Each tile's first byte is its index plus 1, so no tile is all zero and none can be
        // mistaken for padding.
        for (int i = 0; i < kCount; ++i)
            bank[std::size_t(i) * kTileBytes] = std::uint8_t(i + 1);
        const PixelPicture sheet = TilesToSheet(bank.data(), kCount, order);
        std::uint8_t bytes[kTileBytes];
        const TilePixels cell = TileFromPicture(sheet, left, top);
        // Encoding the cell's pixels back to bytes recovers the first byte, which identifies the
        // tile that landed there.
        EncodeCHR(cell.data(), bytes);
        QCOMPARE(int(bytes[0]), tile + 1);
    }

    // Each row: a sheet size and order, and for each tile read from it, the cell it
    // comes from, numbered in reading order across that sheet.
    void importCells_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<SheetOrder>("order");
        QTest::addColumn<QList<int>>("cells");
        // The sheet is 3 cells across and 2 down. In 8x16 order, each column is read as a pair,
        // top cell first: 0 over 3, then 1 over 4.
        QTest::newRow("narrow, 8x8") << 24 << 16 << kRows << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("narrow, 8x16") << 24 << 16 << kPairs << QList<int>{0, 3, 1, 4, 2, 5};
        QTest::newRow("one column, 8x16") << 8 << 32 << kPairs << QList<int>{0, 1, 2, 3};
        // A sheet wider than the 16 export cells is read by its own width: 18 cells across, so
        // cell 0 pairs with cell 18.
        QTest::newRow("wider than export, 8x16")
            << 144 << 16 << kPairs << QList<int>{0, 18, 1,  19, 2,  20, 3,  21, 4,  22, 5,  23, 6,  24, 7,  25, 8,  26,
                                                 9, 27, 10, 28, 11, 29, 12, 30, 13, 31, 14, 32, 15, 33, 16, 34, 17, 35};
    }
    void importCells()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(SheetOrder, order);
        QFETCH(QList<int>, cells);
        PixelPicture sheet(width, height);
        const int across = width / kTileSide;
        // Each cell is marked with its reading-order number, and each tile's first byte then tells
        // which cell it came from.
        for (int top = 0; top < height; top += kTileSide)
            for (int left = 0; left < width; left += kTileSide)
                markCell(sheet, left, top, top / kTileSide * across + left / kTileSide);
        const Result<std::vector<std::uint8_t>> read = SheetToTiles(sheet, order);
        QVERIFY(read);
        const std::vector<std::uint8_t>& tiles = read.value;
        QList<int> got;
        for (std::size_t i = 0; i < tiles.size(); i += kTileBytes)
            got << tiles[i];
        QCOMPARE(got, cells);
    }

    // Each row: a sheet size and order that cannot be read, and why.
    void wrongSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<SheetOrder>("order");
        QTest::addColumn<Status::Code>("code");
        QTest::newRow("empty") << 0 << 0 << kRows << Status::Code::SheetEmpty;
        QTest::newRow("no rows") << 128 << 0 << kRows << Status::Code::SheetEmpty;
        QTest::newRow("width not a multiple of 8") << 12 << 8 << kRows << Status::Code::SheetNotWholeTiles;
        QTest::newRow("height not a multiple of 8") << 8 << 20 << kPairs << Status::Code::SheetNotWholeTiles;
        // A single row of 8-pixel tiles cannot hold 8x16 pairs, so this is refused even though the
        // size is a whole number of tiles.
        QTest::newRow("8x16 with a lone tile row") << 128 << 8 << kPairs << Status::Code::SheetNotWholePairs;
        QTest::newRow("8x16 one and a half pairs high") << 16 << 24 << kPairs << Status::Code::SheetNotWholePairs;
    }
    void wrongSizes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(SheetOrder, order);
        QFETCH(Status::Code, code);
        const Result<std::vector<std::uint8_t>> read = SheetToTiles(PixelPicture(width, height), order);
        QCOMPARE(read.status.code, code);
        // The sentence names the size it refuses.
        const std::int64_t first = code == Status::Code::SheetNotWholePairs ? height : width;
        QCOMPARE(read.status.numbers[0], first);
        QVERIFY(read.value.empty());
    }

    void sizesBothOrdersAccept()
    {
        // 8x16 is the smallest sheet that holds a pair. A sheet 1024 wide, or 24 high (an odd
        // number of rows), is fine for 8x8.
        QVERIFY(CheckSheetSize(8, 16, kPairs));
        QVERIFY(CheckSheetSize(8, 8, kRows));
        QVERIFY(CheckSheetSize(1024, 24, kRows));
    }

    // Each row: ARGB pixels of a one-row image, and the values and approximated count they give.
    void mapArgb_data()
    {
        QTest::addColumn<QList<uint>>("pixels");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("approximated");
        QTest::newRow("exact colours") << QList<uint>{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}
                                       << QList<int>{0, 1, 2, 3} << 0;
        // Trace: 0xF01010 is nearest red, 0x1020E0 nearest blue and 0x202020 nearest black; only
        // the exact blue is not counted.
        QTest::newRow("near colours are counted")
            << QList<uint>{0xFFF01010, 0xFF0000FF, 0xFF1020E0, 0xFF202020} << QList<int>{1, 3, 3, 0} << 3;
        QTest::newRow("tie takes the lowest value") << QList<uint>{0xFF808000, 0xFF008080} << QList<int>{1, 2} << 2;
        QTest::newRow("fully transparent is 0, not counted")
            << QList<uint>{0x00FF0000, 0x00123456, 0x000000FF} << QList<int>{0, 0, 0} << 0;
        // Only an alpha of 0 maps to 0. 0x80123456 keeps its RGB, is nearest black and counts as
        // approximated.
        QTest::newRow("partly transparent keeps its colour")
            << QList<uint>{0x01FF0000, 0x80123456} << QList<int>{1, 0} << 1;
        // The repeated colours exercise the fast path's reuse of earlier answers. The near-black
        // pixel must be counted each time it appears.
        QTest::newRow("repeats after a change of colour")
            << QList<uint>{0xFF0000FF, 0xFF0000FF, 0xFF000001, 0xFF0000FF, 0xFF000001} << QList<int>{3, 3, 0, 3, 0}
            << 2;
    }
    void mapArgb()
    {
        QFETCH(QList<uint>, pixels);
        QFETCH(QList<int>, values);
        QFETCH(int, approximated);
        const std::vector<std::uint32_t> data(pixels.begin(), pixels.end());
        const MapResult result = MapImageToValues(argbImage(data, int(data.size()), 1), kColours);
        QCOMPARE(result.picture.width, int(data.size()));
        QCOMPARE(result.picture.height, 1);
        QCOMPARE(QList<int>(result.picture.values.begin(), result.picture.values.end()), values);
        QCOMPARE(result.approximated, approximated);
    }

    void equalDisplayColoursTakeTheLowest()
    {
        // Values 1 and 2 have the same display colour. Pure white is exact at 1. 0xF0F0F0 is
        // nearest to that white, so it also takes 1 but is counted.
        const DisplayColours colours = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080};
        const std::vector<std::uint32_t> data = {0xFFFFFFFF, 0xFFF0F0F0};
        const MapResult result = MapImageToValues(argbImage(data, 2, 1), colours);
        QCOMPARE(result.picture.at(0, 0), 1);
        QCOMPARE(result.picture.at(1, 0), 1);
        QCOMPARE(result.approximated, 1);
    }

    // Indices 0 to 3 are the values; a higher one is its palette colour, mapped
    // and counted like any other pixel's; one past the palette is opaque black.
    void indexedTakesIndicesPastThreeByColour()
    {
        // Two rows of five, with three bytes of padding after each row.
        const std::uint8_t data[] = {0, 1, 2, 3, 4, 9, 9, 9, 5, 6, 7, 254, 255, 9, 9, 9};
        const std::uint32_t palette[]
            = {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404, 0xFF000000 | kColours[2], 0xFF000000 | kColours[3],
               0x00FFFFFF, 0xFF000001};
        SourceImage image;
        image.kind = SourceImage::Kind::Indexed;
        image.width = 5;
        image.height = 2;
        image.pixels = data;
        // Eight bytes per line for five pixels skips the three padding bytes after each row.
        image.bytesPerLine = 8;
        image.palette = palette;
        image.paletteSize = 8;
        const MapResult result = MapImageToValues(image, kColours);
        // 4 and 5 match exactly, 6 is transparent, 7 is near black, 254 and 255
        // are black exactly: one approximated pixel.
        QCOMPARE(QList<int>(result.picture.values.begin(), result.picture.values.end()),
                 (QList<int>{0, 1, 2, 3, 2, 3, 0, 0, 0, 0}));
        QCOMPARE(result.approximated, 1);
    }

    void rowPaddingIsSkipped()
    {
        const std::vector<std::uint32_t> data
            = {0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF};
        // The white words at positions 2 and 5 are the padding pixels. If they were read, they
        // would show up as approximated pixels.
        const MapResult result = MapImageToValues(argbImage(data, 2, 2, 1), kColours);
        QCOMPARE(QList<int>(result.picture.values.begin(), result.picture.values.end()), (QList<int>{1, 2, 3, 0}));
        QCOMPARE(result.approximated, 0);
    }

    void manyColoursMatchTheRule()
    {
        // More colours than the cache holds, each seen many times, in a random order:
        // every pixel must still get what the rule gives it.
        std::mt19937 random(5);
        std::vector<std::uint32_t> palette(3000);
        for (auto& c : palette)
            c = random() | (random() % 4 == 0 ? 0 : 0xFF000000u);
        for (std::uint32_t c : kColours)
            palette.push_back(0xFF000000u | c);
        constexpr int kSide = 256;
        std::vector<std::uint32_t> data(kSide * kSide);
        for (auto& p : data)
            p = palette[random() % palette.size()];
        const MapResult result = MapImageToValues(argbImage(data, kSide, kSide), kColours);
        std::int64_t approximated = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            bool exact = true;
            QCOMPARE(int(result.picture.values[i]), nearestValue(data[i], kColours, exact));
            approximated += !exact;
        }
        QCOMPARE(result.approximated, approximated);
    }

    void inconsistentImageGivesEmptyPicture()
    {
        const std::vector<std::uint32_t> data(4, 0xFFFF0000);
        SourceImage shortRows = argbImage(data, 2, 2);
        // Seven bytes per line is shorter than the two ARGB pixels of a row, which need eight.
        shortRows.bytesPerLine = 7;
        QCOMPARE(MapImageToValues(shortRows, kColours).picture, PixelPicture());
        SourceImage noPixels = argbImage(data, 2, 2);
        noPixels.pixels = nullptr;
        QCOMPARE(MapImageToValues(noPixels, kColours).picture, PixelPicture());
        QCOMPARE(MapImageToValues(argbImage(data, -2, 2), kColours).picture, PixelPicture());
    }

    void imageWithNoColumnsHasNoPixels()
    {
        // Found by fuzzing: rows of no pixels must not be written to.
        const std::vector<std::uint32_t> data(1, 0xFFFF0000);
        // Zero columns keep the height of 8 but give no values at all.
        const MapResult result = MapImageToValues(argbImage(data, 0, 8), kColours);
        QCOMPARE(result.picture.width, 0);
        QCOMPARE(result.picture.height, 8);
        QVERIFY(result.picture.values.empty());
    }

    // Reading an indexed image straight into tiles must give what mapping it
    // to values and reading that sheet gives. Each row: a sheet size, the bytes
    // after each row, the order, the largest index used besides 0-3, and
    // whether the table is the one images are read with or one of its own
    // (values not their index, some approximated).
    void indexedSheetReadsAsItsValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("padding");
        QTest::addColumn<SheetOrder>("order");
        QTest::addColumn<int>("largest");
        QTest::addColumn<bool>("ownTable");
        QTest::newRow("indices 0-3 only") << 128 << 16 << 0 << kRows << 3 << false;
        QTest::newRow("every index, row padding") << 24 << 16 << 5 << kRows << 255 << false;
        QTest::newRow("every index, 8x16") << 16 << 32 << 3 << kPairs << 255 << false;
        QTest::newRow("a table of its own") << 32 << 24 << 1 << kRows << 255 << true;
    }
    void indexedSheetReadsAsItsValues()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, padding);
        QFETCH(SheetOrder, order);
        QFETCH(int, largest);
        QFETCH(bool, ownTable);
        // Mostly 0-3, so that many tile rows hold those alone and others do not.
        std::mt19937 random(7);
        const std::size_t bytesPerLine = std::size_t(width) + std::size_t(padding);
        std::vector<std::uint8_t> indices(bytesPerLine * std::size_t(height));
        for (auto& index : indices)
            index = std::uint8_t(random() % 4 == 0 ? random() % unsigned(largest + 1) : random() % 4);
        // No palette is given, so the higher indices resolve by whatever rule IndexedImageValues
        // applies to an image without one.
        const SourceImage image{SourceImage::Kind::Indexed, width, height, indices.data(), bytesPerLine};
        IndexValues values = IndexedImageValues(image, kColours);
        if (ownTable)
            for (std::size_t i = 0; i < values.value.size(); ++i) {
                values.value[i] = std::uint8_t((i * 7 + 1) % 4);
                values.approximated[i] = i % 3 == 0;
            }

        PixelPicture picture(width, height);
        std::int64_t approximated = 0;
        // The expected picture and count come from looking up each index in the table, skipping
        // the row padding.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t index = indices[std::size_t(y) * bytesPerLine + std::size_t(x)];
                picture.set(x, y, values.value[index]);
                approximated += values.approximated[index];
            }
        // Only the table worked out from the colours has to agree with MapImageToValues.
        if (!ownTable) {
            const MapResult mapped = MapImageToValues(image, kColours);
            QCOMPARE(mapped.picture, picture);
            QCOMPARE(mapped.approximated, approximated);
        }
        const Result<std::vector<std::uint8_t>> expected = SheetToTiles(picture, order);
        QVERIFY(expected);
        const Result<SheetTileBytes> read = IndexedSheetToTiles(image, values, order);
        QVERIFY(read);
        QVERIFY(read.value.bytes == expected.value);
        QCOMPARE(read.value.approximated, approximated);
    }

    // Each row: an indexed image that cannot be read as a sheet, refused as
    // reading its values would refuse it.
    void indexedSheetRefusedAsItsValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bytesPerLine");
        QTest::addColumn<bool>("pixels");
        QTest::newRow("width not a multiple of 8") << 12 << 8 << 12 << true;
        QTest::newRow("no rows") << 8 << 0 << 8 << true;
        QTest::newRow("rows shorter than the width") << 16 << 8 << 8 << true;
        QTest::newRow("no pixels") << 8 << 8 << 8 << false;
        QTest::newRow("negative width") << -8 << 8 << 8 << true;
    }
    void indexedSheetRefusedAsItsValues()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bytesPerLine);
        QFETCH(bool, pixels);
        const std::vector<std::uint8_t> indices(256, 1);
        const SourceImage image{SourceImage::Kind::Indexed, width, height, pixels ? indices.data() : nullptr,
                                std::size_t(bytesPerLine)};
        // The refusal expected is the one from mapping the image to values and then reading that
        // picture as a sheet.
        const Status refused = SheetToTiles(MapImageToValues(image, kColours).picture, kRows).status;
        QVERIFY(!refused);
        const Result<SheetTileBytes> read = IndexedSheetToTiles(image, IndexedImageValues(image, kColours), kRows);
        QVERIFY(!read);
        QCOMPARE(read.status.code, refused.code);
        QCOMPARE(read.status.numbers, refused.numbers);
        QVERIFY(read.value.bytes.empty());
        // A refusal gives no bytes and counts no approximated pixels.
        QCOMPARE(read.value.approximated, 0);
    }

    // Tiles of a sheet ('x' drawn, '.' blank) fitted into a bank of 10 from
    // first: how many go in, or -1 for a refusal that leaves them as they were.
    void fitImport_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::newRow("all fit") << QByteArray("xxx") << 1 << 0 << 3;
        // Starting at 9, only tiles 9 and 10 fit. The two blank tiles past the end are dropped and
        // the two drawn tiles are kept.
        QTest::newRow("padding falls off the end") << QByteArray("xx..") << 9 << 0 << 2;
        QTest::newRow("blank tiles that fit stay") << QByteArray("x.x.") << 1 << 0 << 4;
        // Starting at 8, tiles 8, 9 and 10 take x . x. Only the last blank is dropped.
        QTest::newRow("only the blank tiles past the end fall off") << QByteArray("x.x.") << 8 << 0 << 3;
        QTest::newRow("a drawn tile past the end") << QByteArray("xxxx") << 8 << 0 << -1;
        // A count of 4 from tile 9 would reach tile 12. The count is refused whole, even though
        // the tiles past the end are blank.
        QTest::newRow("a count given is never cut") << QByteArray("x...") << 9 << 4 << -1;
        QTest::newRow("a count below what the sheet holds") << QByteArray("xxxx") << 1 << 2 << 2;
        QTest::newRow("a count above what the sheet holds") << QByteArray("xx") << 1 << 3 << -1;
        QTest::newRow("tile 0") << QByteArray("x") << 0 << 0 << -1;
        QTest::newRow("first past the bank") << QByteArray("x") << 11 << 0 << -1;
        QTest::newRow("the last tile") << QByteArray("x") << 10 << 0 << 1;
    }
    void fitImport()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, kept);
        std::vector<std::uint8_t> bytes(std::size_t(sheet.size()) * kTileBytes, 0);
        // A tile is drawn when its last byte, plane 1 of row 7, has bit 7 set; every other byte
        // stays 0.
        for (int i = 0; i < sheet.size(); ++i)
            bytes[std::size_t(i) * kTileBytes + 15] = sheet.at(i) == 'x' ? 0x80 : 0;
        const std::vector<std::uint8_t> before = bytes;
        const Status status = FitImportRange(bytes, first, count, 10);
        // On success the bytes are cut to the kept tiles. On a refusal they stay exactly as they
        // were.
        QCOMPARE(status.ok(), kept >= 0);
        if (kept < 0)
            QVERIFY(bytes == before);
        else
            QVERIFY(bytes == std::vector<std::uint8_t>(before.begin(), before.begin() + kept * kTileBytes));
    }

    void fitExport_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("taken"); // -1: refused
        // Count 0 means every tile from first to the end of the bank of 5, so first 3 takes tiles
        // 3, 4 and 5.
        QTest::newRow("all") << 1 << 0 << 5;
        QTest::newRow("the rest from the middle") << 3 << 0 << 3;
        QTest::newRow("the last one") << 5 << 1 << 1;
        // Four tiles from tile 3 would need tile 6, past the bank of 5.
        QTest::newRow("one too many") << 3 << 4 << -1;
        QTest::newRow("past the bank") << 6 << 0 << -1;
        QTest::newRow("tile 0") << 0 << 1 << -1;
    }
    void fitExport()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, taken);
        const Result<std::int32_t> fitted = FitExportRange(first, count, 5);
        QCOMPARE(fitted.status.ok(), taken >= 0);
        if (taken >= 0)
            QCOMPARE(fitted.value, taken);
    }

    // A sheet's record of its tiles, read back, on a sheet of width x height;
    // first -1: read as a sheet of another program (every whole cell).
    void sheetRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<SheetOrder>("order");
        QTest::newRow("as written") << "first=17 count=8 order=8x8" << 128 << 8 << 17 << 8 << kRows;
        QTest::newRow("8x16 order") << "first=1 count=32 order=8x16" << 128 << 32 << 1 << 32 << kPairs;
        QTest::newRow("no order is 8x8") << "count=3 first=2" << 128 << 8 << 2 << 3 << kRows;
        // $10 is 16 counted from 0, which is tile 17 counted from 1.
        QTest::newRow("first in hex counts from $00") << "first=$10 count=1" << 8 << 8 << 17 << 1 << kRows;
        // 17 tiles cannot fit the 16 cells of a 128x8 sheet, so the record is dropped and the
        // sheet is read like any other.
        QTest::newRow("cropped by an image editor: more tiles than cells")
            << "first=1 count=17" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("8x16 record on a lone row") << "first=1 count=2 order=8x16" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("count 0") << "first=1 count=0" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("tile 0") << "first=0 count=1" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("beyond the largest bank") << "first=1048577 count=1" << 128 << 8 << -1 << 0 << kRows;
        // A repeated key, an unknown key or order, or an extra space each make the whole record
        // unreadable rather than partly read.
        QTest::newRow("a key twice") << "first=1 count=1 count=2" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("unknown key") << "first=1 count=1 scale=2" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("unknown order") << "first=1 count=1 order=16x16" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("double space") << "first=1  count=1" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("another program's words") << "Created with an editor" << 128 << 8 << -1 << 0 << kRows;
        QTest::newRow("empty") << "" << 128 << 8 << -1 << 0 << kRows;
    }
    void sheetRecord()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(SheetOrder, order);
        // FittingRecord gives nothing when parsing failed or when the record does not fit the
        // sheet's cells.
        const std::optional<SheetRecord> record = FittingRecord(ParseSheetRecord(text.toStdString()), width, height);
        QCOMPARE(record.has_value(), first > 0);
        if (!record)
            return;
        QCOMPARE(*record, (SheetRecord{first, count, order}));
        // Formatting a record and parsing the text again must give back the same record.
        QCOMPARE(ParseSheetRecord(FormatSheetRecord(*record)), record);
    }
};

// The tests call plain functions only, so no application object is created.
QTEST_APPLESS_MAIN(TestSheet)
#include "test_sheet.moc"
