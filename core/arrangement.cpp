/*
 * Looks up the cells of tile arrangements: free grids that hold bank tile numbers, and nametables
 * that hold indices into a pattern table plus a palette for each area. Nametables are also
 * converted to and from their file bytes. Pixel lookups pass through one flip step, which maps
 * arrangement pixels to tile pixels and back. Attribute bytes pack four 2-bit area palettes each.
 */
#include "arrangement.h"

#include "chr.h"

#include <algorithm>
#include <utility>

namespace pw {

std::int32_t Arrangement::bankTile(int x, int y) const
{
    const ArrangementCell& c = cell(x, y);
    if (c.empty())
        return -1;
    // A nametable cell holds an index within the pattern table, so it is offset by patternBase and
    // by 1 because bank tiles count from 1; a free cell already holds the bank number.
    return kind == ArrangementKind::Nametable ? patternBase + c.tile + 1 : c.tile;
}

int Arrangement::paletteOf(int x, int y) const
{
    if (kind == ArrangementKind::Nametable) {
        // Each area covers 2 by 2 cells, so cell (5, 3) reads area (2, 1). An index beyond the
        // stored palettes reads palette 0.
        const std::size_t area = std::size_t(y / 2) * kAttributeAreaWidth + std::size_t(x / 2);
        return area < areaPalettes.size() ? areaPalettes[area] & 3 : 0;
    }
    return cell(x, y).palette % kPaletteSetCount;
}

Arrangement MakeFreeArrangement(std::string name, int width, int height)
{
    Arrangement a;
    a.name = std::move(name);
    a.kind = ArrangementKind::Free;
    a.width = std::clamp(width, 1, kMaxArrangementSide);
    a.height = std::clamp(height, 1, kMaxArrangementSide);
    a.cells.assign(std::size_t(a.width) * a.height, ArrangementCell{});
    return a;
}

Arrangement MakeNametable(std::string name, std::int32_t patternBase)
{
    Arrangement a;
    a.name = std::move(name);
    a.kind = ArrangementKind::Nametable;
    a.width = kNametableWidth;
    a.height = kNametableHeight;
    // Each cell starts holding index 0, which bankTile turns into patternBase + 1.
    a.cells.assign(kNametableCells, ArrangementCell{0});
    // Rounds the base down to the start of its pattern table; a negative base becomes 0.
    a.patternBase = std::max(0, patternBase - patternBase % kPatternTableTiles);
    a.areaPalettes.assign(kAttributeAreas, 0);
    return a;
}

namespace {

// A flip mirrors the pixel within its cell; applying it twice gives the pixel back,
// so the same step maps both ways.
int flipped(int value, bool flip)
{
    return flip ? kTileSide - 1 - value : value;
}

} // namespace

std::optional<TilePoint> ArrangementPixel(const Arrangement& arrangement, int x, int y)
{
    if (x < 0 || y < 0)
        return std::nullopt;
    const int cellX = x / kTileSide;
    const int cellY = y / kTileSide;
    if (!arrangement.contains(cellX, cellY))
        return std::nullopt;
    const std::int32_t tile = arrangement.bankTile(cellX, cellY);
    if (tile < 0)
        return std::nullopt;
    const ArrangementCell& c = arrangement.cell(cellX, cellY);
    // The cell's flips mirror the pixel within the cell, giving the pixel to read in the bank
    // tile.
    return TilePoint{tile, flipped(x % kTileSide, c.flipH), flipped(y % kTileSide, c.flipV)};
}

std::pair<int, int> CellPixel(const Arrangement& arrangement, int cellX, int cellY, int tileX, int tileY)
{
    const ArrangementCell& c = arrangement.cell(cellX, cellY);
    // The inverse of ArrangementPixel: it maps a tile pixel back to its arrangement pixel through
    // the same flip.
    return {cellX * kTileSide + flipped(tileX, c.flipH), cellY * kTileSide + flipped(tileY, c.flipV)};
}

std::array<std::uint8_t, kAttributeBytes> PackAttributes(std::span<const std::uint8_t> areaPalettes)
{
    std::array<std::uint8_t, kAttributeBytes> bytes{};
    // With fewer stored palettes than a full grid, the missing rows' bits stay zero.
    const int rows = std::min<int>(kAttributeAreaHeight, int(areaPalettes.size() / kAttributeAreaWidth));
    for (int ay = 0; ay < rows; ++ay) {
        for (int ax = 0; ax < kAttributeAreaWidth; ++ax) {
            // Each byte holds a 2 by 2 block of areas at two bits each: top-left in bits 0-1,
            // top-right in 2-3, bottom-left in 4-5 and bottom-right in 6-7. Area (3, 2) gets shift
            // 2 in byte 9.
            const int shift = ((ay % 2) * 2 + ax % 2) * 2;
            const std::uint8_t set = areaPalettes[std::size_t(ay) * kAttributeAreaWidth + ax] & 3;
            bytes[std::size_t(ay / 2) * 8 + ax / 2] |= std::uint8_t(set << shift);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> UnpackAttributes(std::span<const std::uint8_t, kAttributeBytes> attributes)
{
    std::vector<std::uint8_t> areas(kAttributeAreas);
    for (int ay = 0; ay < kAttributeAreaHeight; ++ay) {
        for (int ax = 0; ax < kAttributeAreaWidth; ++ax) {
            const int shift = ((ay % 2) * 2 + ax % 2) * 2;
            areas[std::size_t(ay) * kAttributeAreaWidth + ax]
                = std::uint8_t(attributes[std::size_t(ay / 2) * 8 + ax / 2] >> shift & 3);
        }
    }
    return areas;
}

Status LoadNam(Arrangement& nametable, std::span<const std::uint8_t> bytes)
{
    if (nametable.kind != ArrangementKind::Nametable)
        return Status::failure(Status::Code::NotANametable);
    if (bytes.size() != kNamFileBytes && bytes.size() != kNamWithAttributesBytes)
        return Status::failure(Status::Code::NametableFileSize, {std::int64_t(bytes.size())});
    for (int i = 0; i < kNametableCells; ++i)
        nametable.cells[std::size_t(i)] = ArrangementCell{bytes[std::size_t(i)]};
    // A file without attributes leaves the nametable's area palettes as they were.
    if (bytes.size() == kNamWithAttributesBytes)
        nametable.areaPalettes = UnpackAttributes(bytes.subspan<kNamFileBytes, kAttributeBytes>());
    return {};
}

Status LoadAtr(Arrangement& nametable, std::span<const std::uint8_t> bytes)
{
    if (nametable.kind != ArrangementKind::Nametable)
        return Status::failure(Status::Code::NotANametable);
    if (bytes.size() != kAttributeBytes)
        return Status::failure(Status::Code::AttributeFileSize, {std::int64_t(bytes.size())});
    nametable.areaPalettes = UnpackAttributes(bytes.first<kAttributeBytes>());
    return {};
}

std::vector<std::uint8_t> SaveNam(const Arrangement& nametable, bool withAttributes)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kNamWithAttributesBytes);
    // Empty cells are written as index 0.
    for (const ArrangementCell& c : nametable.cells)
        bytes.push_back(std::uint8_t(c.empty() ? 0 : c.tile));
    // Trims or zero-pads the cell bytes to exactly the nametable file size, so any attributes
    // start at the right offset.
    bytes.resize(kNamFileBytes);
    if (withAttributes) {
        const auto attributes = PackAttributes(nametable.areaPalettes);
        bytes.insert(bytes.end(), attributes.begin(), attributes.end());
    }
    return bytes;
}

} // namespace pw
