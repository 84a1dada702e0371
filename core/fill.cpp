#include "fill.h"

namespace pw {

namespace {

constexpr std::uint8_t kMaxValue = 3;

// The fill on any row-major grid of values (a picture or a tile), where
// allowed(i) says whether the pixel at index i may be painted.
template <class Values, class Allowed>
bool fillGrid(Values& values, int width, int height, int x, int y, std::uint8_t value, Allowed allowed)
{
    const auto inside = [=](int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; };
    const auto index = [=](int px, int py) { return static_cast<std::size_t>(py) * width + px; };
    if (value > kMaxValue || !inside(x, y))
        return false;
    const auto old = values[index(x, y)];
    if (old == value || !allowed(index(x, y)))
        return false;

    // Painting a pixel as it is reached also marks it as visited, since the new
    // value differs from the one being followed.
    struct Point {
        int x;
        int y;
    };
    std::vector<Point> pending{{x, y}};
    values[index(x, y)] = value;
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        const Point neighbours[] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const Point n : neighbours) {
            if (!inside(n.x, n.y))
                continue;
            const std::size_t i = index(n.x, n.y);
            if (values[i] != old || !allowed(i))
                continue;
            values[i] = value;
            pending.push_back(n);
        }
    }
    return true;
}

} // namespace

PaintMask BlockPaintMask(const std::array<bool, kBlockTiles>& boxEnabled)
{
    PaintMask mask(static_cast<std::size_t>(kBlockSide) * kBlockSide);
    for (int y = 0; y < kBlockSide; ++y)
        for (int x = 0; x < kBlockSide; ++x) {
            const int box = (y / kTileSide) * 2 + x / kTileSide;
            mask[static_cast<std::size_t>(y) * kBlockSide + x] = boxEnabled[box];
        }
    return mask;
}

bool FloodFill(PixelPicture& picture, int x, int y, std::uint8_t value, const PaintMask& paintable)
{
    if (!paintable.empty() && paintable.size() != picture.values.size())
        return false;
    return fillGrid(picture.values, picture.width, picture.height, x, y, value,
                    [&](std::size_t i) { return paintable.empty() || paintable[i]; });
}

bool FloodFill(TilePixels& tile, int x, int y, std::uint8_t value)
{
    static_assert(pixelIndex(1, 0) == 1 && pixelIndex(0, 1) == kTileSide, "a tile is walked as 8 rows of 8");
    return fillGrid(tile, kTileSide, kTileSide, x, y, value, [](std::size_t) { return true; });
}

} // namespace pw
