#include "transform.h"

namespace pw {

namespace {

struct Point {
    int x;
    int y;
};

// Where each transform takes pixel (x, y) of a width x height picture. One
// place for the geometry, so that a tile and a picture always move alike.
constexpr Point flippedHorizontally(int x, int y, int width, int /*height*/)
{
    return {width - 1 - x, y};
}
constexpr Point flippedVertically(int x, int y, int /*width*/, int height)
{
    return {x, height - 1 - y};
}
constexpr Point turnedClockwise(int x, int y, int /*width*/, int height)
{
    return {height - 1 - y, x};
}
constexpr Point turnedCounterClockwise(int x, int y, int width, int /*height*/)
{
    return {y, width - 1 - x};
}
// Moved by (ox, oy), each already in 0..side-1, wrapping at the edges.
constexpr Point shifted(int x, int y, int width, int height, int ox, int oy)
{
    return {(x + ox) % width, (y + oy) % height};
}

constexpr Point moved(TileTransform transform, int x, int y, int width, int height)
{
    switch (transform) {
    case TileTransform::FlipHorizontal: return flippedHorizontally(x, y, width, height);
    case TileTransform::FlipVertical: return flippedVertically(x, y, width, height);
    case TileTransform::RotateClockwise: return turnedClockwise(x, y, width, height);
    case TileTransform::RotateCounterClockwise: return turnedCounterClockwise(x, y, width, height);
    case TileTransform::ShiftLeft: return shifted(x, y, width, height, width - 1, 0);
    case TileTransform::ShiftRight: return shifted(x, y, width, height, 1, 0);
    case TileTransform::ShiftUp: return shifted(x, y, width, height, 0, height - 1);
    case TileTransform::ShiftDown: return shifted(x, y, width, height, 0, 1);
    }
    return {x, y};
}

constexpr int kTransforms = static_cast<int>(TileTransform::ShiftDown) + 1;

// For every transform, where each pixel of a tile lands: a tile is moved by a
// table look-up per pixel, with no geometry worked out on the way.
struct TileMoves {
    std::uint8_t to[kTransforms][kTilePixels];
    constexpr TileMoves() : to{}
    {
        for (int t = 0; t < kTransforms; ++t)
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x) {
                    const Point p = moved(static_cast<TileTransform>(t), x, y, kTileSide, kTileSide);
                    to[t][pixelIndex(x, y)] = static_cast<std::uint8_t>(pixelIndex(p.x, p.y));
                }
    }
};
constexpr TileMoves kTileMoves;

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

} // namespace

PixelPicture FlipHorizontal(const PixelPicture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    return remapped(picture, w, h, [=](int x, int y) { return flippedHorizontally(x, y, w, h); });
}

PixelPicture FlipVertical(const PixelPicture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    return remapped(picture, w, h, [=](int x, int y) { return flippedVertically(x, y, w, h); });
}

PixelPicture RotateClockwise(const PixelPicture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    return remapped(picture, h, w, [=](int x, int y) { return turnedClockwise(x, y, w, h); });
}

PixelPicture RotateCounterClockwise(const PixelPicture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    return remapped(picture, h, w, [=](int x, int y) { return turnedCounterClockwise(x, y, w, h); });
}

PixelPicture Shift(const PixelPicture& picture, int dx, int dy)
{
    const int w = picture.width;
    const int h = picture.height;
    if (w == 0 || h == 0)
        return picture;
    const int ox = wrapped(dx, w);
    const int oy = wrapped(dy, h);
    return remapped(picture, w, h, [=](int x, int y) { return shifted(x, y, w, h, ox, oy); });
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

TilePixels ApplyTransform(const TilePixels& tile, TileTransform transform)
{
    const int t = static_cast<int>(transform);
    if (t < 0 || t >= kTransforms)
        return tile;
    const std::uint8_t* to = kTileMoves.to[t];
    TilePixels out;
    for (int i = 0; i < kTilePixels; ++i)
        out[to[i]] = tile[i];
    return out;
}

TilePixels SwapValues(const TilePixels& tile, std::uint8_t a, std::uint8_t b)
{
    TilePixels out;
    for (int i = 0; i < kTilePixels; ++i) {
        // Only the two low bits are the pixel's value, as everywhere a tile is encoded.
        const std::int32_t value = tile[i] & 3;
        out[i] = value == a ? b : value == b ? a : value;
    }
    return out;
}

} // namespace pw
