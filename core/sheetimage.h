#pragma once

#include "picture.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pw {

/// The pixels of a decoded image, as the platform layer holds them; nothing is copied.
struct SourceImage {
    /// Indexed: one palette index a byte. Argb: one 0xAARRGGBB word a pixel, in the
    /// machine's byte order, not premultiplied.
    enum class Kind { Indexed, Argb };

    Kind kind = Kind::Argb;
    int width = 0;
    int height = 0;
    /// The first byte of the top row.
    const std::uint8_t* pixels = nullptr;
    /// The distance in bytes from one row to the next.
    std::size_t bytesPerLine = 0;
    /// Indexed: the colours of the indices as 0xAARRGGBB, paletteSize of them.
    const std::uint32_t* palette = nullptr;
    int paletteSize = 0;
};

/// The four colours the values are shown in, as 0xRRGGBB, value 0 first.
using DisplayColours = std::array<std::uint32_t, 4>;

/// The display colours the editor starts with: the first palette set through
/// the default master palette, so that a sheet exported by the command line
/// matches one exported from a fresh window.
DisplayColours DefaultDisplayColours();

/// The value one 0xAARRGGBB pixel reads as: the display colour it matches
/// exactly, or else the nearest by squared RGB distance (ties: the lowest
/// value), then approximated; a fully transparent pixel is 0, not approximated.
struct ColourMatch {
    std::uint8_t value = 0;
    bool approximated = false;
};
ColourMatch MatchColour(std::uint32_t argb, const DisplayColours& colours);

struct MapResult {
    PixelPicture picture;
    /// How many pixels had none of the display colours and took the nearest one.
    std::int64_t approximated = 0;
};

/// What each palette index of an indexed image reads as: its pixel value (0-3),
/// and whether that value only approximates the index's colour (1) or not (0).
struct IndexValues {
    std::array<std::uint8_t, 256> value{};
    std::array<std::uint8_t, 256> approximated{};
};

/// The values of an indexed image's palette indices: indices 0 to 3 are those
/// values; a higher index is mapped by its palette colour as below (an index
/// past the palette counts as opaque black). Every reading of indexed pixels
/// goes through this table.
IndexValues IndexedImageValues(const SourceImage& image, const DisplayColours& colours);

/// The pixel values of an image. An indexed pixel's value comes from
/// IndexedImageValues. Any other pixel takes the display colour it matches exactly, or else
/// the nearest by squared RGB distance (ties: the lowest value) and is counted as
/// approximated; a fully transparent pixel is 0 and is not counted. An image whose
/// description does not hold together (negative size, no pixels, rows shorter
/// than its width) gives an empty picture.
MapResult MapImageToValues(const SourceImage& image, const DisplayColours& colours);

} // namespace pw
