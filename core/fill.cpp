#include "fill.h"

namespace pw {

namespace {

constexpr std::uint8_t kMaxValue = 3;

bool maskFits(const PixelPicture& picture, const PaintMask& paintable)
{
    return paintable.empty() || paintable.size() == picture.values.size();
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
    if (value > kMaxValue || !picture.contains(x, y) || !maskFits(picture, paintable))
        return false;
    const std::uint8_t old = picture.at(x, y);
    const auto allowed = [&](std::size_t i) { return paintable.empty() || paintable[i]; };
    if (old == value || !allowed(picture.index(x, y)))
        return false;

    // Painting a pixel as it is reached also marks it as visited, since the new
    // value differs from the one being followed.
    struct Point {
        int x;
        int y;
    };
    std::vector<Point> pending{{x, y}};
    picture.set(x, y, value);
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        const Point neighbours[] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const Point n : neighbours) {
            if (!picture.contains(n.x, n.y))
                continue;
            const std::size_t i = picture.index(n.x, n.y);
            if (picture.values[i] != old || !allowed(i))
                continue;
            picture.values[i] = value;
            pending.push_back(n);
        }
    }
    return true;
}

} // namespace pw
