#pragma once

#include "chr.h"
#include "transform.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pw {

/// How the picker lays tiles out: so many columns, row by row or in 8x16
/// sprite pairs (each column of a row pair an odd tile, numbered from 1, above
/// the one after it).
struct TileGrid {
    enum class Order { Rows, Pairs };
    int columns = 8;
    Order order = Order::Rows;

    /// A cell of the whole grid, rows counted from the top.
    struct Cell {
        int column = 0;
        std::int64_t row = 0;
        bool operator==(const Cell&) const = default;
    };

    /// The tile (from 1) the cell shows; it may lie past the bank's end.
    std::int64_t tileAt(Cell cell) const;
    /// The cell that shows a tile (from 1).
    Cell cellOf(std::int64_t tile) const;
};

/// A rectangle of cells, at least one each way.
struct TileRect {
    int column = 0;
    std::int64_t row = 0;
    int width = 1;
    std::int64_t height = 1;
    bool operator==(const TileRect&) const = default;
};

/// The rectangle with corners a and b; in pair order it grows to whole sprite
/// pairs, so that no pair is cut in two.
TileRect SpanCells(const TileGrid& grid, TileGrid::Cell a, TileGrid::Cell b);

/// The tiles of a rectangle row by row, each row left to right; cells past
/// the bank's last tile give none.
std::vector<std::int32_t> RectangleTiles(const TileGrid& grid, const TileRect& rect, std::int32_t total);

/// Which tiles of a bank are selected, and whether they make one rectangle.
class TileSelection {
public:
    explicit TileSelection(std::int32_t total = 0);

    std::int32_t total() const { return std::int32_t(m_selected.size()) - 1; }
    std::int32_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool contains(std::int32_t tile) const;
    /// The lowest selected tile, or 0.
    std::int32_t first() const;
    /// Every selected tile, lowest first.
    std::vector<std::int32_t> tiles() const;
    /// The rectangle the selection is, when it was made as one and not changed since.
    const std::optional<TileRect>& rectangle() const { return m_rectangle; }

    void clear();
    void selectAll();
    /// Adds or removes one tile (Ctrl+click); the selection is then a set.
    void toggle(std::int32_t tile);
    /// Makes the selection the rectangle (Shift+click, Shift+drag).
    void selectRectangle(const TileGrid& grid, const TileRect& rect);
    /// Makes the selection these tiles (a search's matches).
    void selectTiles(const std::vector<std::int32_t>& tiles);

    bool operator==(const TileSelection&) const = default;

private:
    void set(std::int32_t tile, bool on);

    std::vector<bool> m_selected;
    std::int32_t m_count = 0;
    std::optional<TileRect> m_rectangle;
};

/// New bytes for some tiles: what one operation on a group changes. Only
/// tiles whose bytes differ are listed, so that an undo step keeps no more
/// than the bytes it changed and a view repaints only those cells.
using TileChanges = std::vector<std::pair<std::int32_t, TileBytes>>;

/// The tile mirrored left to right and/or top to bottom, in the file's form.
TileBytes FlipTileBytes(const TileBytes& tile, bool horizontal, bool vertical);

/// Every listed tile set to bytes (Delete: all zeros; Fill: the active box's tile).
TileChanges SetTiles(const TileBank& bank, const std::vector<std::int32_t>& tiles, const TileBytes& bytes);

/// Every listed tile turned or shifted on its own, as the Tile menu does to a box.
TileChanges TransformEachTile(const TileBank& bank, const std::vector<std::int32_t>& tiles, TileTransform transform);

/// A rectangle of tiles flipped as one picture: the tiles change places and
/// each is mirrored, so a 2x1 selection flipped left to right swaps and flips both.
TileChanges FlipRectangle(const TileBank& bank, const TileGrid& grid, const TileRect& rect, bool horizontal,
                          bool vertical);

/// Tiles given as bytes (copied, or pasted from the clipboard) laid down as a
/// width x height rectangle from cell; what falls past the bank is dropped.
TileChanges PlaceRectangle(const TileBank& bank, const TileGrid& grid, TileGrid::Cell cell, int width,
                           const std::vector<TileBytes>& tiles);
/// The same laid down as a run of tiles from tile on.
TileChanges PlaceRun(const TileBank& bank, std::int32_t tile, const std::vector<TileBytes>& tiles);

/// What dragging a rectangle onto another place does.
enum class DragMode {
    /// The tiles go to the new place; the cells they leave become blank.
    Move,
    /// The tiles are copied; the old place keeps them.
    Copy,
    /// The two rectangles trade tiles.
    Swap,
};

/// A rectangle dragged so that its upper left cell lands on to. Nothing when
/// the rectangle would reach past the bank or past the grid's right edge, or
/// when two swapped rectangles overlap (which tiles would go where is not clear).
std::optional<TileChanges> DragRectangle(const TileBank& bank, const TileGrid& grid, const TileRect& from,
                                         TileGrid::Cell to, DragMode mode);

/// Which flips a search counts as the same tile.
struct FlipMatch {
    bool horizontal = false;
    bool vertical = false;
    bool both = false;
    bool any() const { return horizontal || vertical || both; }
};

/// Every tile that shows the same picture as bytes (also flipped, as match allows), lowest first.
std::vector<std::int32_t> FindTile(const TileBank& bank, const TileBytes& bytes, const FlipMatch& match);

/// The groups of tiles that show one picture (up to flips, as match allows):
/// each group two tiles or more, lowest first, groups ordered by their first tile.
std::vector<std::vector<std::int32_t>> DuplicateGroups(const TileBank& bank, const FlipMatch& match);

/// Every tile that repeats an earlier one (Select Duplicates): each group but its first tile.
std::vector<std::int32_t> RepeatedTiles(const TileBank& bank, const FlipMatch& match);

} // namespace pw
