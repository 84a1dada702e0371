#pragma once

#include "chr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pw {

inline constexpr int kBlockTiles = 4;
inline constexpr int kBlockSide = 2 * kTileSide;

/// A rectangle of pixel values 0-3, row-major: the pixel (x, y) is values[y * width + x].
/// Pictures of any size (sheets, the clipboard's images, the 16x16 block of the
/// four boxes) take this form; a single tile keeps its own (TilePixels).
struct PixelPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    PixelPicture() = default;
    /// A picture of the given size with every pixel 0 (negative sizes count as 0).
    PixelPicture(int width, int height);

    /// Whether (x, y) lies inside the picture.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// The value at (x, y), which must lie inside the picture.
    std::uint8_t at(int x, int y) const { return values[index(x, y)]; }
    /// Stores value at (x, y), which must lie inside the picture.
    void set(int x, int y, std::uint8_t value) { values[index(x, y)] = value; }
    /// The position of (x, y) in values.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }

    bool operator==(const PixelPicture&) const = default;
};

/// The 8x8 picture of one tile.
PixelPicture PictureFromTile(const TilePixels& tile);

/// The tile whose upper left pixel is (left, top) in picture; pixels outside the
/// picture read as 0, and only the two low bits of a value count.
TilePixels TileFromPicture(const PixelPicture& picture, int left, int top);

/// The 16x16 picture of the four boxes: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
PixelPicture PictureFromBlock(const std::array<TilePixels, kBlockTiles>& tiles);

/// The four tiles of a 16x16 picture, in box order (see PictureFromBlock).
std::array<TilePixels, kBlockTiles> BlockFromPicture(const PixelPicture& picture);

} // namespace pw
