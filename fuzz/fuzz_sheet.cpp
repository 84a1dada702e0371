// The input is a small image: a header that gives its size, kind, sheet order
// and display colours, then its pixel data (repeated to fill the image). Checks
// the mapping of pixels to values against the rule, and that a sheet of a size
// that can be read comes back the same through tiles.
#include "fuzzcheck.h"
#include "sheet.h"
#include "sheetimage.h"
#include "sheetrange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace pw;

constexpr std::size_t kHeaderBytes = 15;
constexpr int kMaxHeight = 64;

struct Input {
    SourceImage image;
    SheetOrder order = SheetOrder::Tiles8x8;
    DisplayColours colours{};
    std::vector<std::uint8_t> pixels;
};

// Byte 0 the width, byte 1 the height; byte 2: bit 0 indexed, bit 1 8x16 order,
// bit 2 rounds both sides down to whole tiles (so that valid sheets are common),
// bits 3-4 unused bytes after each row; bytes 3-14 the colours, 3 bytes each.
Input parse(const std::uint8_t* data, std::size_t size)
{
    Input in;
    const std::uint8_t flags = data[2];
    int width = data[0];
    int height = data[1] % kMaxHeight;
    if (flags & 4) {
        width -= width % kTileSide;
        height -= height % kTileSide;
    }
    in.order = (flags & 2) ? SheetOrder::Sprites8x16 : SheetOrder::Tiles8x8;
    for (int v = 0; v < 4; ++v)
        in.colours[v] = std::uint32_t(data[3 + 3 * v]) << 16 | std::uint32_t(data[4 + 3 * v]) << 8 | data[5 + 3 * v];

    SourceImage& image = in.image;
    image.kind = (flags & 1) ? SourceImage::Kind::Indexed : SourceImage::Kind::Argb;
    image.width = width;
    image.height = height;
    const std::size_t pixelBytes = image.kind == SourceImage::Kind::Argb ? 4 : 1;
    image.bytesPerLine = std::size_t(width) * pixelBytes + ((flags >> 3) & 3);
    in.pixels.assign(image.bytesPerLine * std::size_t(height) + 1, 0);
    const std::uint8_t* rest = data + kHeaderBytes;
    const std::size_t restSize = size - kHeaderBytes;
    for (std::size_t i = 0; restSize > 0 && i < in.pixels.size(); ++i)
        in.pixels[i] = rest[i % restSize];
    // One byte in, so that ARGB words are not always aligned.
    image.pixels = in.pixels.data() + 1;
    return in;
}

// The value the rule gives one pixel, and whether it is approximated: computed
// directly, with no cache.
int expectedValue(const Input& in, int x, int y, bool& approximated)
{
    const std::uint8_t* at = in.image.pixels + std::size_t(y) * in.image.bytesPerLine;
    approximated = false;
    // The fuzzed images have no palette: an index past 3 is opaque black.
    std::uint32_t argb = 0xFF000000;
    if (in.image.kind == SourceImage::Kind::Indexed && at[x] < 4)
        return at[x];
    if (in.image.kind == SourceImage::Kind::Argb)
        std::memcpy(&argb, at + 4 * std::size_t(x), sizeof argb);
    if (argb >> 24 == 0)
        return 0;
    int best = 0;
    long bestDistance = -1;
    for (int v = 0; v < 4; ++v) {
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long c = long((argb >> shift) & 0xFF) - long((in.colours[v] >> shift) & 0xFF);
            d += c * c;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = v;
        }
    }
    approximated = bestDistance != 0;
    return best;
}

void checkMapping(const Input& in, const MapResult& result)
{
    const PixelPicture& picture = result.picture;
    PW_FUZZ_CHECK(picture.width == in.image.width && picture.height == in.image.height);
    PW_FUZZ_CHECK(picture.values.size() == std::size_t(picture.width) * std::size_t(picture.height));
    std::int64_t approximated = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            bool approximate = false;
            PW_FUZZ_CHECK(picture.at(x, y) <= 3);
            PW_FUZZ_CHECK(picture.at(x, y) == expectedValue(in, x, y, approximate));
            approximated += approximate;
        }
    PW_FUZZ_CHECK(result.approximated >= 0 && result.approximated <= std::int64_t(picture.values.size()));
    PW_FUZZ_CHECK(result.approximated == approximated);
}

void checkSheet(const PixelPicture& picture, SheetOrder order)
{
    const Result<std::vector<std::uint8_t>> read = SheetToTiles(picture, order);
    const std::vector<std::uint8_t>& tiles = read.value;
    PW_FUZZ_CHECK(read.status.code == CheckSheetSize(picture.width, picture.height, order).code);
    if (!read) {
        PW_FUZZ_CHECK(tiles.empty());
        return;
    }
    const std::size_t count = std::size_t(picture.width / kTileSide) * std::size_t(picture.height / kTileSide);
    PW_FUZZ_CHECK(tiles.size() == count * kTileBytes);

    const PixelPicture sheet = TilesToSheet(tiles.data(), count, order);
    PW_FUZZ_CHECK(sheet.width == kSheetWidth && sheet.height % kTileSide == 0);
    const Result<std::vector<std::uint8_t>> readAgain = SheetToTiles(sheet, order);
    PW_FUZZ_CHECK(readAgain);
    const std::vector<std::uint8_t>& again = readAgain.value;
    PW_FUZZ_CHECK(again.size() >= tiles.size());
    PW_FUZZ_CHECK(std::memcmp(again.data(), tiles.data(), tiles.size()) == 0);
    if (picture.width == kSheetWidth)
        PW_FUZZ_CHECK(sheet == picture);
}

// An indexed image read straight into tiles gives what its values give.
void checkIndexed(const Input& in, const MapResult& result)
{
    if (in.image.kind != SourceImage::Kind::Indexed)
        return;
    const Result<std::vector<std::uint8_t>> mapped = SheetToTiles(result.picture, in.order);
    const Result<SheetTileBytes> read
        = IndexedSheetToTiles(in.image, IndexedImageValues(in.image, in.colours), in.order);
    PW_FUZZ_CHECK(read.status.code == mapped.status.code && read.status.numbers == mapped.status.numbers);
    PW_FUZZ_CHECK(read.value.bytes == mapped.value);
    PW_FUZZ_CHECK(read.value.approximated == (read ? result.approximated : 0));
}

bool blank(const std::uint8_t* tile)
{
    for (int i = 0; i < kTileBytes; ++i)
        if (tile[i] != 0)
            return false;
    return true;
}

// Fitting the sheet's tiles into a small bank: what goes in is a prefix that
// fits, and only blank tiles past the end are ever left out unasked.
void checkFit(const PixelPicture& picture, SheetOrder order, const std::uint8_t* data)
{
    Result<std::vector<std::uint8_t>> read = SheetToTiles(picture, order);
    if (!read)
        return;
    std::vector<std::uint8_t>& tiles = read.value;
    const std::int32_t total = 1 + data[0] % 37;
    const std::int32_t first = data[1] % (total + 2);
    const std::int32_t count = data[2] >> 5;
    const std::vector<std::uint8_t> before = tiles;
    const Status status = FitImportRange(tiles, first, count, total);
    if (!status) {
        PW_FUZZ_CHECK(tiles == before);
        return;
    }
    const std::size_t kept = tiles.size() / kTileBytes;
    PW_FUZZ_CHECK(tiles.size() % kTileBytes == 0 && tiles.size() <= before.size());
    PW_FUZZ_CHECK(std::equal(tiles.begin(), tiles.end(), before.begin()));
    PW_FUZZ_CHECK(first >= 1 && std::int64_t(first) + std::int64_t(kept) - 1 <= total);
    if (count > 0)
        PW_FUZZ_CHECK(kept == std::size_t(count));
    else
        for (std::size_t t = kept; t < before.size() / kTileBytes; ++t)
            PW_FUZZ_CHECK(blank(before.data() + t * kTileBytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const Input in = parse(data, size);
    const MapResult result = MapImageToValues(in.image, in.colours);
    checkMapping(in, result);
    checkSheet(result.picture, in.order);
    checkIndexed(in, result);
    checkFit(result.picture, in.order, data);
    return 0;
}
