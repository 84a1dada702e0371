#pragma once

#include <algorithm>
#include <cstdint>

/// The tile browser's grid arithmetic, kept apart from the widgets so that every
/// rule (which tile a cell shows, what a click picks, how the window snaps to
/// whole rows, how far it scrolls) can be checked on its own.
namespace pw::grid {

inline constexpr int kCellSize = 42;
inline constexpr int kColumns = 8;
inline constexpr int kGridWidth = kColumns * kCellSize; // 336
inline constexpr int kScrollerWidth = 16;
inline constexpr int kWindowWidth = kGridWidth + kScrollerWidth; // 352
/// Window height below the rows: the status line.
inline constexpr int kStatusHeight = 16;
inline constexpr int kDesignRows = 8;
inline constexpr int kMaxWindowHeight = 32000;

inline constexpr int kTileScale = 4;
/// The tile's picture sits this far right of its cell's left edge, at the cell's top.
inline constexpr int kPictureInset = 5;
/// The tile number's baseline, from the cell's top.
inline constexpr int kLabelBaseline = 40;

/// Tile number shown in the cell at (row, column) of the canvas when firstRow
/// (the scroll value) is the first row shown. May lie past the bank's end.
constexpr std::int64_t cellTile(int firstRow, int row, int column)
{
    return (std::int64_t(firstRow) + row) * kColumns + column + 1;
}

/// The tile a press at canvas point (x, y) picks, margins and label included:
/// 0 when the point lies outside the grid or in a cell past the last tile.
constexpr std::int32_t tileAt(int x, int y, int firstRow, std::int32_t total)
{
    // Checked before dividing: integer division truncates toward zero, so a
    // point just left of or above the canvas would otherwise land in cell 0.
    if (x < 0 || y < 0 || x >= kGridWidth)
        return 0;
    const std::int64_t tile = cellTile(firstRow, y / kCellSize, x / kCellSize);
    return tile <= total ? static_cast<std::int32_t>(tile) : 0;
}

/// How cells are filled: row by row, or in 8x16 sprite pairs, where each column
/// of a row pair shows an odd tile (numbered from 1) above the one after it.
enum class Order { Rows, Pairs };

/// Tiles of one row pair in Pairs order.
inline constexpr int kPairRowTiles = 2 * kColumns;

/// Tile number of the cell at (row, column) in the given order; see cellTile.
constexpr std::int64_t orderedCellTile(int firstRow, int row, int column, Order order)
{
    if (order == Order::Rows)
        return cellTile(firstRow, row, column);
    const std::int64_t absolute = std::int64_t(firstRow) + row;
    return (absolute / 2) * kPairRowTiles + 2 * column + absolute % 2 + 1;
}

/// Where a tile's cell lies in the whole grid, in rows from the top.
struct CellPlace {
    std::int64_t row;
    int column;
};

/// The inverse of orderedCellTile with firstRow 0.
constexpr CellPlace placeOfTile(std::int32_t tile, Order order)
{
    const std::int64_t index = std::int64_t(tile) - 1;
    if (order == Order::Rows)
        return {index / kColumns, int(index % kColumns)};
    return {index / kPairRowTiles * 2 + index % 2, int(index % kPairRowTiles / 2)};
}

/// The tile a press picks in the given order; see tileAt.
constexpr std::int32_t orderedTileAt(int x, int y, int firstRow, std::int32_t total, Order order)
{
    if (x < 0 || y < 0 || x >= kGridWidth)
        return 0;
    const std::int64_t tile = orderedCellTile(firstRow, y / kCellSize, x / kCellSize, order);
    return tile <= total ? static_cast<std::int32_t>(tile) : 0;
}

/// The upper tile of the 8x16 sprite pair holding tile: the odd one, numbered from 1.
constexpr std::int32_t pairTop(std::int32_t tile)
{
    return tile - (tile - 1) % 2;
}

/// Left end of a label text of the given width, centred in its cell.
constexpr int labelOffset(int textWidth)
{
    return (kCellSize - textWidth) / 2;
}

/// Rows needed to show every one of total tiles.
constexpr std::int64_t rowsNeeded(std::int32_t total)
{
    return total <= 0 ? 0 : (std::int64_t(total) + kColumns - 1) / kColumns;
}

/// Rows needed in the given order: in pairs, the last row pair needs its lower
/// row once it holds a second tile.
constexpr std::int64_t orderedRowsNeeded(std::int32_t total, Order order)
{
    if (order == Order::Rows || total <= 0)
        return rowsNeeded(total);
    const std::int64_t lastPair = (std::int64_t(total) - 1) / kPairRowTiles;
    const std::int64_t inLastPair = total - lastPair * kPairRowTiles;
    return 2 * lastPair + (inLastPair >= 2 ? 2 : 1);
}

/// Deepest scroll value: the last row of tiles, even a partly filled one, can be
/// brought into view, and a bank smaller than the grid does not scroll at all.
constexpr int scrollMaximum(std::int32_t total, int rows, Order order = Order::Rows)
{
    return static_cast<int>(std::max<std::int64_t>(0, orderedRowsNeeded(total, order) - rows));
}

/// The window's shape for a requested content height: whole rows only, at least one.
struct Fit {
    int rows;
    int windowHeight;
    int gridHeight; ///< canvas and scroll bar
    int statusTop;
};

constexpr Fit fitHeight(int windowHeight)
{
    const int rows
        = std::clamp((windowHeight - kStatusHeight) / kCellSize, 1, (kMaxWindowHeight - kStatusHeight) / kCellSize);
    return {rows, rows * kCellSize + kStatusHeight, rows * kCellSize, rows * kCellSize + 1};
}

} // namespace pw::grid
