#pragma once

#include "status.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pw {

/// An arrangement is at most this many cells wide and high.
inline constexpr int kMaxArrangementSide = 64;
/// A nametable is one screen of the NES: 32 x 30 cells of 8x8 pixels.
inline constexpr int kNametableWidth = 32;
inline constexpr int kNametableHeight = 30;
inline constexpr int kNametableCells = kNametableWidth * kNametableHeight;
/// A nametable's tile numbers are one byte: they count from a base that is a
/// multiple of this many tiles (a pattern table).
inline constexpr std::int32_t kPatternTableTiles = 256;
/// Palette sets are chosen for areas of 2x2 cells (16x16 pixels); a screen has 16 x 15.
inline constexpr int kAttributeAreaWidth = kNametableWidth / 2;
inline constexpr int kAttributeAreaHeight = kNametableHeight / 2;
inline constexpr int kAttributeAreas = kAttributeAreaWidth * kAttributeAreaHeight;
/// The attribute table: one byte per 4x4 cells, 8 x 8 bytes (the last row half used).
inline constexpr int kAttributeBytes = 64;
/// The sizes of a nametable file: tile numbers alone, or with the attribute table.
inline constexpr std::size_t kNamFileBytes = kNametableCells;
inline constexpr std::size_t kNamWithAttributesBytes = kNametableCells + kAttributeBytes;
/// Eight palette sets: four for backgrounds, four for sprites.
inline constexpr int kPaletteSetCount = 8;

/// One cell of an arrangement. In a free arrangement the tile is a tile of the
/// bank, numbered from 1 as everywhere in the program; in a nametable it is
/// the byte the NES reads (0-255), counted from the arrangement's pattern base.
struct ArrangementCell {
    /// -1: the cell is empty and shows nothing.
    std::int32_t tile = -1;
    bool flipH = false;
    bool flipV = false;
    /// Free arrangements only: the palette set (0-7) the cell is shown in.
    std::uint8_t palette = 0;

    bool empty() const { return tile < 0; }
    bool operator==(const ArrangementCell&) const = default;
};

enum class ArrangementKind {
    /// Any size up to 64 x 64, any tile of the bank, flips and a set per cell.
    Free,
    /// One NES screen: 32 x 30 byte-sized tile numbers, no flips, a background
    /// set (0-3) per 2x2 cells.
    Nametable,
};

/// A named grid of tiles that shows a sprite or a screen as one picture.
struct Arrangement {
    std::string name;
    ArrangementKind kind = ArrangementKind::Free;
    int width = 0;
    int height = 0;
    /// Row by row: the cell (x, y) is cells[y * width + x].
    std::vector<ArrangementCell> cells;
    /// Nametables: how many tiles of the bank lie before tile number 0's
    /// (so tile number n is bank tile patternBase + n + 1); a multiple of 256.
    std::int32_t patternBase = 0;
    /// Nametables: the set (0-3) of each 2x2-cell area, row by row, 16 x 15.
    std::vector<std::uint8_t> areaPalettes;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const ArrangementCell& cell(int x, int y) const { return cells[std::size_t(y) * width + x]; }
    ArrangementCell& cell(int x, int y) { return cells[std::size_t(y) * width + x]; }
    /// The bank tile (from 1) a cell shows, or -1 for an empty cell.
    std::int32_t bankTile(int x, int y) const;
    /// The palette set a cell is shown in: its own, or its area's in a nametable.
    int paletteOf(int x, int y) const;

    bool operator==(const Arrangement&) const = default;
};

/// A free arrangement of empty cells; sides are clamped to 1-64.
Arrangement MakeFreeArrangement(std::string name, int width, int height);
/// A nametable whose every cell shows tile number 0 in set 0.
Arrangement MakeNametable(std::string name, std::int32_t patternBase);

/// Where an arrangement's pixel comes from: a bank tile (from 1) and the pixel in it.
struct TilePoint {
    std::int32_t tile = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TilePoint&) const = default;
};

/// The bank pixel that the arrangement's pixel (x, y) shows, through the
/// cell's flips; nullopt outside the arrangement or on an empty cell.
std::optional<TilePoint> ArrangementPixel(const Arrangement& arrangement, int x, int y);

/// The arrangement pixel at which the cell (cellX, cellY) shows its tile's
/// pixel (tileX, tileY): the inverse of ArrangementPixel for one cell.
std::pair<int, int> CellPixel(const Arrangement& arrangement, int cellX, int cellY, int tileX, int tileY);

/// The attribute table of 16 x 15 area sets (0-3, row by row): each byte holds
/// a 2x2 group of areas, bits 0-1 upper left, 2-3 upper right, 4-5 lower
/// left, 6-7 lower right. The bits of the half row below the screen are 0.
std::array<std::uint8_t, kAttributeBytes> PackAttributes(std::span<const std::uint8_t> areaPalettes);
/// The 16 x 15 area sets of an attribute table.
std::vector<std::uint8_t> UnpackAttributes(std::span<const std::uint8_t, kAttributeBytes> attributes);

/// Loads a .nam file (960 bytes of tile numbers, or 1,024 with the attribute
/// table) into a nametable; a failure (NametableFileSize, NotANametable)
/// leaves the arrangement unchanged.
Status LoadNam(Arrangement& nametable, std::span<const std::uint8_t> bytes);
/// Loads an .atr file (the 64-byte attribute table) into a nametable; as
/// LoadNam, failing with AttributeFileSize.
Status LoadAtr(Arrangement& nametable, std::span<const std::uint8_t> bytes);
/// A nametable's .nam bytes, with the attribute table after them when asked.
std::vector<std::uint8_t> SaveNam(const Arrangement& nametable, bool withAttributes);

} // namespace pw
