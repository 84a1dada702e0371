/*
 * Converts a tile's pixels to and from its 64-digit clipboard text. Both functions walk x within
 * y, so the text is in row order, and go through pixelIndex for each pixel's place in the array.
 */
#include "tiletext.h"

namespace pw {

std::string FormatTileText(const std::int32_t* pixels)
{
    std::string text;
    text.reserve(kTilePixels);
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            text += std::to_string(pixels[pixelIndex(x, y)]);
    return text;
}

std::optional<TilePixels> ParseTileText(std::string_view text)
{
    TilePixels pixels{};
    for (int k = 0; k < kTilePixels; ++k) {
        const int x = k % kTileSide;
        const int y = k / kTileSide;
        int value = 0;
        if (static_cast<std::size_t>(k) < text.size() && text[k] >= '0' && text[k] <= '9')
            value = text[k] - '0';
        if (value > 3)
            return std::nullopt;
        pixels[pixelIndex(x, y)] = value;
    }
    return pixels;
}

} // namespace pw
