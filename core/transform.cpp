#include "transform.h"

namespace pw {

namespace {

// The result of moving every pixel (x, y) of picture to where(x, y), on a
// picture of the given size.
template <class Where> PixelPicture remapped(const PixelPicture& picture, int width, int height, Where where)
{
    PixelPicture out(width, height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto [toX, toY] = where(x, y);
            out.set(toX, toY, picture.at(x, y));
        }
    return out;
}

// x modulo n in 0..n-1, also for negative x; n is positive.
int wrapped(long long x, int n)
{
    const long long r = x % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

struct Point {
    int x;
    int y;
};

} // namespace

PixelPicture FlipHorizontal(const PixelPicture& picture)
{
    const int w = picture.width;
    return remapped(picture, w, picture.height, [w](int x, int y) { return Point{w - 1 - x, y}; });
}

PixelPicture FlipVertical(const PixelPicture& picture)
{
    const int h = picture.height;
    return remapped(picture, picture.width, h, [h](int x, int y) { return Point{x, h - 1 - y}; });
}

PixelPicture RotateClockwise(const PixelPicture& picture)
{
    const int h = picture.height;
    return remapped(picture, h, picture.width, [h](int x, int y) { return Point{h - 1 - y, x}; });
}

PixelPicture RotateCounterClockwise(const PixelPicture& picture)
{
    const int w = picture.width;
    return remapped(picture, picture.height, w, [w](int x, int y) { return Point{y, w - 1 - x}; });
}

PixelPicture Shift(const PixelPicture& picture, int dx, int dy)
{
    const int w = picture.width;
    const int h = picture.height;
    if (w == 0 || h == 0)
        return picture;
    const int ox = wrapped(dx, w);
    const int oy = wrapped(dy, h);
    return remapped(picture, w, h, [=](int x, int y) { return Point{(x + ox) % w, (y + oy) % h}; });
}

PixelPicture SwapValues(const PixelPicture& picture, std::uint8_t a, std::uint8_t b)
{
    PixelPicture out = picture;
    for (std::uint8_t& value : out.values) {
        if (value == a)
            value = b;
        else if (value == b)
            value = a;
    }
    return out;
}

PixelPicture ApplyTransform(const PixelPicture& picture, TileTransform transform)
{
    switch (transform) {
    case TileTransform::FlipHorizontal: return FlipHorizontal(picture);
    case TileTransform::FlipVertical: return FlipVertical(picture);
    case TileTransform::RotateClockwise: return RotateClockwise(picture);
    case TileTransform::RotateCounterClockwise: return RotateCounterClockwise(picture);
    case TileTransform::ShiftLeft: return Shift(picture, -1, 0);
    case TileTransform::ShiftRight: return Shift(picture, 1, 0);
    case TileTransform::ShiftUp: return Shift(picture, 0, -1);
    case TileTransform::ShiftDown: return Shift(picture, 0, 1);
    }
    return picture;
}

} // namespace pw
