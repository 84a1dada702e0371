#pragma once

#include <QPoint>
#include <QRect>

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

/// How far apart the four edit canvases sit, left to right and top to bottom:
/// 128 screen pixels of squares and the closing grid line.
inline constexpr int kEditCanvasStride = 129;

/// The pixel of the 16 x 16 block under a position on box's edit canvas, for a
/// drag that may have left that canvas for a neighbour. Positions just left of
/// or above the block truncate toward zero as PixelAt does; the closing line
/// between two canvases counts as the last pixel before it, so a drag across
/// it stays joined. (-1, -1) outside the block.
QPoint BlockPixelAt(int box, int x, int y);

/// The block pixel under a press or drag on box's edit canvas: any pixel of
/// the block on the whole block, else only box's own; (-1, -1) when none.
QPoint StrokePixelAt(int box, int x, int y, bool wholeBlock);

/// The box that holds a block pixel, and the pixel's place in that box.
int BoxOfBlockPixel(const QPoint& pixel);
QPoint PixelInBox(const QPoint& pixel);
/// Where box starts in the block.
QPoint BoxOrigin(int box);

} // namespace pw
