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

/// Deepest scroll value: the last row of tiles, even a partly filled one, can be
/// brought into view, and a bank smaller than the grid does not scroll at all.
constexpr int scrollMaximum(std::int32_t total, int rows)
{
    return static_cast<int>(std::max<std::int64_t>(0, rowsNeeded(total) - rows));
}

/// The window's shape for a requested content height: whole rows only, at least one.
struct Fit {
    int rows;
    int windowHeight;
    int gridHeight;  ///< canvas and scroll bar
    int statusTop;
};

constexpr Fit fitHeight(int windowHeight)
{
    const int rows = std::clamp((windowHeight - kStatusHeight) / kCellSize, 1,
                                (kMaxWindowHeight - kStatusHeight) / kCellSize);
    return {rows, rows * kCellSize + kStatusHeight, rows * kCellSize, rows * kCellSize + 1};
}

} // namespace pw::grid
