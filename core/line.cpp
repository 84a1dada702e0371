/*
 * Walks from the first end to the last one pixel step at a time, moving in x, y or both as an
 * integer error term decides, and collects each pixel visited.
 */
#include "line.h"

#include <algorithm>
#include <cstdlib>

namespace pw {

std::vector<PixelPoint> LinePoints(int x0, int y0, int x1, int y1)
{
    // Bresenham's line, with the error term that covers every octant at once.
    std::vector<PixelPoint> points;
    int x = x0;
    int y = y0;
    const int dx = std::abs(x1 - x0);
    // dy is kept negative so that one error term can be weighed against both axes.
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    // The line has exactly max(|dx|, |dy|) + 1 pixels: (0,0) to (3,1) gives (0,0), (1,0), (2,1),
    // (3,1).
    points.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
    while (true) {
        points.push_back({x, y});
        if (x == x1 && y == y1)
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
