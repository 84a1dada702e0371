#include "editgeometry.h"

namespace pw {

QPoint PixelAt(int x, int y)
{
    // C++ integer division truncates toward zero, which is the rule wanted here.
    return {x / 16, y / 16};
}

bool IsTilePixel(const QPoint& pixel)
{
    return pixel.x() >= 0 && pixel.x() <= 7 && pixel.y() >= 0 && pixel.y() <= 7;
}

QRect PixelSquare(int column, int row, bool grid)
{
    return grid ? QRect(16 * column + 1, 16 * row + 1, 15, 15) : QRect(16 * column, 16 * row, 16, 16);
}

namespace {

constexpr int kTileSquares = 8;

// The block pixel along one axis at a position measured from the first
// canvas's edge, or -1 outside the block.
int blockAlong(int position)
{
    const int tile = position >= kEditCanvasStride ? 1 : 0;
    int pixel = (position - tile * kEditCanvasStride) / 16;
    if (tile == 0 && pixel == kTileSquares)
        pixel = kTileSquares - 1; // the line between the two canvases
    if (pixel < 0 || pixel >= kTileSquares)
        return -1;
    return tile * kTileSquares + pixel;
}

} // namespace

QPoint BlockPixelAt(int box, int x, int y)
{
    const int bx = blockAlong(x + (box % 2) * kEditCanvasStride);
    const int by = blockAlong(y + (box / 2) * kEditCanvasStride);
    if (bx < 0 || by < 0)
        return {-1, -1};
    return {bx, by};
}

QPoint StrokePixelAt(int box, int x, int y, bool wholeBlock)
{
    if (wholeBlock)
        return BlockPixelAt(box, x, y);
    const QPoint pixel = PixelAt(x, y);
    if (!IsTilePixel(pixel))
        return {-1, -1};
    return BoxOrigin(box) + pixel;
}

int BoxOfBlockPixel(const QPoint& pixel)
{
    return (pixel.y() / kTileSquares) * 2 + pixel.x() / kTileSquares;
}

QPoint PixelInBox(const QPoint& pixel)
{
    return {pixel.x() % kTileSquares, pixel.y() % kTileSquares};
}

QPoint BoxOrigin(int box)
{
    return {(box % 2) * kTileSquares, (box / 2) * kTileSquares};
}

} // namespace pw
