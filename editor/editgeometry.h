#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

namespace pw {

/// The tile pixel under a position on an edit canvas (16 screen pixels a tile
/// pixel). The division truncates toward zero, so -15..-1 still give column 0:
/// a drag just past the left edge paints the first column.
QPoint PixelAt(int x, int y);

/// Whether a pixel lies within the tile.
bool IsTilePixel(const QPoint& pixel);

/// The square that shows a tile pixel: 15 x 15 inside the grid lines when the
/// grid is shown, the full 16 x 16 otherwise.
QRect PixelSquare(int column, int row, bool grid);

/// The pixels of a straight line between two tile pixels, both ends included,
/// in order from `from` to `to`.
std::vector<QPoint> LinePixels(const QPoint& from, const QPoint& to);

} // namespace pw
