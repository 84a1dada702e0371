#pragma once

#include "picture.h"

namespace pw {

/// The picture mirrored left to right. On a block the left and right tiles also
/// change places, because the 16x16 picture is mirrored as a whole.
PixelPicture FlipHorizontal(const PixelPicture& picture);

/// The picture mirrored top to bottom.
PixelPicture FlipVertical(const PixelPicture& picture);

/// The picture turned a quarter clockwise: its width and height change places.
PixelPicture RotateClockwise(const PixelPicture& picture);

/// The picture turned a quarter counter-clockwise: its width and height change places.
PixelPicture RotateCounterClockwise(const PixelPicture& picture);

/// The picture moved dx pixels right and dy down (negative: left and up); what
/// leaves one edge comes back in at the opposite edge.
PixelPicture Shift(const PixelPicture& picture, int dx, int dy);

/// The moves of a tile or block that a user can ask for by name: the editor's
/// Tile menu and the command line both offer these.
enum class TileTransform {
    FlipHorizontal,
    FlipVertical,
    RotateClockwise,
    RotateCounterClockwise,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
};

/// The picture after the named transform; shifts move one pixel, with wrap-around.
PixelPicture ApplyTransform(const PixelPicture& picture, TileTransform transform);

/// The tile after the named transform, moved exactly as its 8x8 picture would be.
TilePixels ApplyTransform(const TilePixels& tile, TileTransform transform);

/// The tile with every pixel of value a set to b and every pixel of b set to a.
TilePixels SwapValues(const TilePixels& tile, std::uint8_t a, std::uint8_t b);

} // namespace pw
