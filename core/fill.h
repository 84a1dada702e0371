#pragma once

#include "picture.h"

#include <array>
#include <vector>

namespace pw {

/// Which pixels of a picture may be painted, row-major like PixelPicture::values.
/// An empty mask lets every pixel be painted.
using PaintMask = std::vector<bool>;

/// The mask of a 16x16 block in which only the enabled boxes (in box order) may be painted.
PaintMask BlockPaintMask(const std::array<bool, kBlockTiles>& boxEnabled);

/// Paints value over the area of (x, y)'s value that reaches (x, y) through
/// left, right, up and down steps (diagonal neighbours are not connected).
/// Pixels that paintable forbids are neither painted nor crossed. Returns whether
/// any pixel changed: not when (x, y) is outside the picture or forbidden, value
/// is above 3 or already there, or the mask does not match the picture's size.
bool FloodFill(PixelPicture& picture, int x, int y, std::uint8_t value, const PaintMask& paintable = {});

/// The same fill on a tile, every pixel of it paintable.
bool FloodFill(TilePixels& tile, int x, int y, std::uint8_t value);

} // namespace pw
