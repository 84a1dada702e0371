#include "sheet.h"

#include <bit>
#include <cstring>

namespace pw {

namespace {

constexpr int kPairHeight = 2 * kTileSide;

// For every byte, an 8-byte run holding its bits one per byte, bit 7 first, so
// that a tile row of the sheet is two table reads and one copy.
struct SpreadTable {
    std::uint64_t row[256];
    constexpr SpreadTable() : row{}
    {
        for (int v = 0; v < 256; ++v)
            for (int x = 0; x < kTileSide; ++x) {
                const int byteInWord = std::endian::native == std::endian::little ? x : kTileSide - 1 - x;
                row[v] |= static_cast<std::uint64_t>((v >> (kTileSide - 1 - x)) & 1) << (8 * byteInWord);
            }
    }
};
constexpr SpreadTable kSpread;

struct Cell {
    int left;
    int top;
};

// Where tile i goes on a sheet of `across` tiles a row.
Cell cellOf(std::size_t i, int across, SheetOrder order)
{
    if (order == SheetOrder::Tiles8x8)
        return {static_cast<int>(i % across) * kTileSide, static_cast<int>(i / across) * kTileSide};
    const std::size_t pair = i / 2;
    return {static_cast<int>(pair % across) * kTileSide,
            static_cast<int>(pair / across) * kPairHeight + static_cast<int>(i % 2) * kTileSide};
}

int sheetHeight(std::size_t tileCount, SheetOrder order)
{
    if (order == SheetOrder::Tiles8x8)
        return static_cast<int>((tileCount + kSheetTilesAcross - 1) / kSheetTilesAcross) * kTileSide;
    const std::size_t perRow = 2 * kSheetTilesAcross;
    return static_cast<int>((tileCount + perRow - 1) / perRow) * kPairHeight;
}

void drawTile(const std::uint8_t* bytes, PixelPicture& sheet, Cell cell)
{
    for (int y = 0; y < kTileSide; ++y) {
        const std::uint64_t row = kSpread.row[bytes[y]] | (kSpread.row[bytes[kTileSide + y]] << 1);
        std::memcpy(&sheet.values[sheet.index(cell.left, cell.top + y)], &row, sizeof row);
    }
}

// The bit plane byte of one tile row: bit `plane` of each of its eight values, first value as bit 7.
std::uint8_t planeByte(const std::uint8_t* values, int plane)
{
    if constexpr (std::endian::native == std::endian::little) {
        // One multiplication gathers the chosen bit of all eight bytes into the top
        // byte, the first value's highest: the partial products never overlap.
        constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
        constexpr std::uint64_t kGather = 0x8040201008040201ull;
        std::uint64_t row;
        std::memcpy(&row, values, sizeof row);
        return static_cast<std::uint8_t>((((row >> plane) & kLowBits) * kGather) >> 56);
    }
    unsigned byte = 0;
    for (int x = 0; x < kTileSide; ++x)
        byte = (byte << 1) | ((values[x] >> plane) & 1u);
    return static_cast<std::uint8_t>(byte);
}

// Every byte of a word above 3: an index that is not its own value.
constexpr std::uint64_t kAboveThree = 0xFCFCFCFCFCFCFCFCull;

void readTile(const PixelPicture& sheet, Cell cell, std::uint8_t* bytes)
{
    for (int y = 0; y < kTileSide; ++y) {
        const std::uint8_t* values = &sheet.values[sheet.index(cell.left, cell.top + y)];
        bytes[y] = planeByte(values, 0);
        bytes[kTileSide + y] = planeByte(values, 1);
    }
}

} // namespace

PixelPicture TilesToSheet(const std::uint8_t* tileBytes, std::size_t tileCount, SheetOrder order)
{
    PixelPicture sheet(kSheetWidth, sheetHeight(tileCount, order));
    for (std::size_t i = 0; i < tileCount; ++i)
        drawTile(tileBytes + i * kTileBytes, sheet, cellOf(i, kSheetTilesAcross, order));
    return sheet;
}

PixelPicture TilesToPicture(const std::uint8_t* tileBytes, std::size_t tileCount, int across)
{
    if (across <= 0)
        return {};
    const std::size_t rows = (tileCount + across - 1) / across;
    PixelPicture picture(across * kTileSide, static_cast<int>(rows) * kTileSide);
    for (std::size_t i = 0; i < tileCount; ++i)
        drawTile(tileBytes + i * kTileBytes, picture, cellOf(i, across, SheetOrder::Tiles8x8));
    return picture;
}

Status CheckSheetSize(int width, int height, SheetOrder order)
{
    if (width <= 0 || height <= 0)
        return Status::failure(Status::Code::SheetEmpty, {width, height});
    if (width % kTileSide != 0 || height % kTileSide != 0)
        return Status::failure(Status::Code::SheetNotWholeTiles, {width, height});
    if (order == SheetOrder::Sprites8x16 && height % kPairHeight != 0)
        return Status::failure(Status::Code::SheetNotWholePairs, {height});
    return Status::success();
}

Result<std::vector<std::uint8_t>> SheetToTiles(const PixelPicture& sheet, SheetOrder order)
{
    Result<std::vector<std::uint8_t>> tiles;
    if (tiles.status = CheckSheetSize(sheet.width, sheet.height, order); !tiles)
        return tiles;
    const int across = sheet.width / kTileSide;
    const std::size_t count = static_cast<std::size_t>(across) * static_cast<std::size_t>(sheet.height / kTileSide);
    std::vector<std::uint8_t>& tileBytes = tiles.value;
    tileBytes.resize(count * kTileBytes);
    for (std::size_t i = 0; i < count; ++i)
        readTile(sheet, cellOf(i, across, order), tileBytes.data() + i * kTileBytes);
    return tiles;
}

Result<SheetTileBytes> IndexedSheetToTiles(const SourceImage& image, const IndexValues& values, SheetOrder order)
{
    Result<SheetTileBytes> result;
    // An image that does not hold together reads as an empty one, as
    // MapImageToValues gives it.
    const bool holds = image.kind == SourceImage::Kind::Indexed && image.width >= 0 && image.height >= 0
                       && (image.width == 0 || image.height == 0
                           || (image.pixels != nullptr && image.bytesPerLine >= std::size_t(image.width)));
    const int width = holds ? image.width : 0;
    const int height = holds ? image.height : 0;
    result.status = CheckSheetSize(width, height, order);
    if (!result.status)
        return result;
    // Where indices 0-3 are their own values, exactly, a row of such indices
    // is read as it is: the table is looked at only for other indices.
    bool direct = true;
    for (std::uint8_t v = 0; v < 4; ++v)
        direct = direct && values.value[v] == v && values.approximated[v] == 0;
    const int across = width / kTileSide;
    const std::size_t count = static_cast<std::size_t>(across) * static_cast<std::size_t>(height / kTileSide);
    std::vector<std::uint8_t>& tileBytes = result.value.bytes;
    tileBytes.resize(count * kTileBytes);
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Cell cell = cellOf(i, across, order);
        std::uint8_t* bytes = tileBytes.data() + i * kTileBytes;
        for (int y = 0; y < kTileSide; ++y) {
            const std::uint8_t* indices
                = image.pixels + static_cast<std::size_t>(cell.top + y) * image.bytesPerLine + cell.left;
            std::uint64_t word;
            std::memcpy(&word, indices, sizeof word);
            const std::uint8_t* row = indices;
            std::uint8_t mapped[kTileSide];
            if (!direct || (word & kAboveThree) != 0) {
                for (int x = 0; x < kTileSide; ++x) {
                    mapped[x] = values.value[indices[x]] & 3;
                    counted += values.approximated[indices[x]];
                }
                row = mapped;
            }
            bytes[y] = planeByte(row, 0);
            bytes[kTileSide + y] = planeByte(row, 1);
        }
    }
    result.value.approximated = counted;
    return result;
}

} // namespace pw
