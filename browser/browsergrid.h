#pragma once

#include "tilegroups.h"

#include <algorithm>
#include <cstdint>
#include <optional>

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

/// How cells are filled: row by row, or in 8x16 sprite pairs, where each column
/// of a row pair shows an odd tile (numbered from 1) above the one after it.
enum class Order { Rows, Pairs };

/// The window's shape for a requested content height: whole rows only, at least one.
struct Fit {
    int rows;
    int windowHeight;
    int gridHeight; ///< canvas and scroll bar
    int statusTop;
};

/// The columns the picker offers, and how far its tile pictures can be scaled.
inline constexpr int kColumnChoices[] = {8, 16, 32};
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

/// The picker's grid at a column count and zoom: where cells, pictures and
/// numbers lie. At 4x and 8 columns it is the design's grid above; at 1x and
/// 2x a number does not fit under its tile, so the cells hold the picture alone.
struct Layout {
    int columns = kColumns;
    int zoom = kTileScale;
    Order order = Order::Rows;

    constexpr bool labelled() const { return zoom >= 3; }
    constexpr int pictureSize() const { return 8 * zoom; }
    constexpr int cellSize() const { return pictureSize() + (labelled() ? 10 : 2); }
    constexpr int pictureInset() const { return (cellSize() - pictureSize()) / 2; }
    /// The picture's top in its cell: at the top when a number goes below it.
    constexpr int pictureTop() const { return labelled() ? 0 : pictureInset(); }
    constexpr int labelBaseline() const { return cellSize() - 2; }
    /// Left end of a number of the given width, centred in its cell.
    constexpr int labelLeft(int textWidth) const { return (cellSize() - textWidth) / 2; }
    constexpr int gridWidth() const { return columns * cellSize(); }
    constexpr int windowWidth() const { return gridWidth() + kScrollerWidth; }

    /// The same grid as core's operations on groups of tiles see it.
    TileGrid tileGrid() const
    {
        return {columns, order == Order::Pairs ? TileGrid::Order::Pairs : TileGrid::Order::Rows};
    }

    /// The cell of the whole grid under canvas point (x, y), or nothing outside the grid's columns.
    std::optional<TileGrid::Cell> cellAt(int x, int y, int firstRow) const
    {
        // Checked before dividing: integer division truncates toward zero, so a
        // point just left of or above the canvas would otherwise land in cell 0.
        if (x < 0 || y < 0 || x >= gridWidth())
            return std::nullopt;
        return TileGrid::Cell{x / cellSize(), std::int64_t(firstRow) + y / cellSize()};
    }
    /// The tile a press at (x, y) picks: 0 outside the grid or past the last tile.
    std::int32_t tileAt(int x, int y, int firstRow, std::int32_t total) const
    {
        const auto cell = cellAt(x, y, firstRow);
        if (!cell)
            return 0;
        const std::int64_t tile = tileGrid().tileAt(*cell);
        return tile <= total ? static_cast<std::int32_t>(tile) : 0;
    }
    /// Rows needed to show every one of total tiles.
    std::int64_t rowsNeeded(std::int32_t total) const
    {
        if (total <= 0)
            return 0;
        // In pairs the tile before the last may lie a row lower.
        const TileGrid g = tileGrid();
        return std::max(g.cellOf(total).row, total > 1 ? g.cellOf(total - 1).row : 0) + 1;
    }
    /// Deepest scroll value: the last row of tiles, even a partly filled one, can
    /// be brought into view, and a bank smaller than the grid does not scroll at all.
    int scrollMaximum(std::int32_t total, int rows) const
    {
        return static_cast<int>(std::max<std::int64_t>(0, rowsNeeded(total) - rows));
    }
    /// The window's shape for a requested height: whole rows only, at least one.
    constexpr Fit fit(int windowHeight) const
    {
        const int cell = cellSize();
        const int rows
            = std::clamp((windowHeight - kStatusHeight) / cell, 1, (kMaxWindowHeight - kStatusHeight) / cell);
        return {rows, rows * cell + kStatusHeight, rows * cell, rows * cell + 1};
    }
    /// The first row to show so that row lies in view, scrolling as little as possible.
    static constexpr int scrollToShow(std::int64_t row, int firstRow, int rows)
    {
        if (row < firstRow)
            return int(row);
        if (row >= std::int64_t(firstRow) + rows)
            return int(row - rows + 1);
        return firstRow;
    }
};

static_assert(Layout{}.cellSize() == kCellSize && Layout{}.pictureInset() == kPictureInset
              && Layout{}.labelBaseline() == kLabelBaseline && Layout{}.windowWidth() == kWindowWidth);

} // namespace pw::grid
