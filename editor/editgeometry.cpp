#include "editgeometry.h"

#include <cstdlib>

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

std::vector<QPoint> LinePixels(const QPoint& from, const QPoint& to)
{
    // Bresenham's line: every step moves one pixel, so the line has no gaps.
    std::vector<QPoint> points;
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (true) {
        points.emplace_back(x, y);
        if (x == to.x() && y == to.y())
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
    return points;
}

} // namespace pw
