/*
 * Converts between single tiles (TilePixels, addressed through pixelIndex) and PixelPicture
 * rectangles. A block is four tiles laid out two by two, each placed by boxLeft and boxTop. Every
 * value is cut to its two low bits on the way in and out.
 */
#include "picture.h"

#include <algorithm>

namespace pw {

namespace {

// Keeps only the two low bits, so every stored value is 0-3.
constexpr int kValueMask = 3;

// Where box b of a block starts, in pixels from the block's upper left corner.
int boxLeft(int box)
{
    // box % 2 picks the column and box / 2 the row, so box 3 starts at (kTileSide, kTileSide).
    return (box % 2) * kTileSide;
}
int boxTop(int box)
{
    return (box / 2) * kTileSide;
}

// set does no bounds check, so picture must reach left + kTileSide and top + kTileSide.
void copyTileInto(const TilePixels& tile, PixelPicture& picture, int left, int top)
{
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            picture.set(left + x, top + y, static_cast<std::uint8_t>(tile[pixelIndex(x, y)] & kValueMask));
}

} // namespace

PixelPicture::PixelPicture(int width, int height)
    : width(std::max(width, 0)), height(std::max(height, 0)),
      values(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height), 0)
{
}

PixelPicture PictureFromTile(const TilePixels& tile)
{
    PixelPicture picture(kTileSide, kTileSide);
    copyTileInto(tile, picture, 0, 0);
    return picture;
}

TilePixels TileFromPicture(const PixelPicture& picture, int left, int top)
{
    // Value-initialised, so pixels that fall outside the picture stay 0.
    TilePixels tile{};
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            if (picture.contains(left + x, top + y))
                tile[pixelIndex(x, y)] = picture.at(left + x, top + y) & kValueMask;
    return tile;
}

PixelPicture PictureFromBlock(const std::array<TilePixels, kBlockTiles>& tiles)
{
    PixelPicture picture(kBlockSide, kBlockSide);
    for (int box = 0; box < kBlockTiles; ++box)
        copyTileInto(tiles[box], picture, boxLeft(box), boxTop(box));
    return picture;
}

std::array<TilePixels, kBlockTiles> BlockFromPicture(const PixelPicture& picture)
{
    // A picture smaller than a block gives zeros for its missing pixels.
    std::array<TilePixels, kBlockTiles> tiles;
    for (int box = 0; box < kBlockTiles; ++box)
        tiles[box] = TileFromPicture(picture, boxLeft(box), boxTop(box));
    return tiles;
}

} // namespace pw
