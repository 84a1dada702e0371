#pragma once

#include "picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace pw {

/// How picture text is read.
enum class DigitReading {
    /// Our own clipboard item, read as leniently as tile text always was:
    /// missing characters and characters that are not digits give 0, and those
    /// after the last pixel are ignored. A digit 4 to 9 cannot be a pixel
    /// value, so such text is refused as a whole.
    Lenient,
    /// Text from anywhere else: exactly one digit 0-3 a pixel and nothing
    /// else, so that a stray sentence never becomes a picture.
    Exact,
};

/// The clipboard's text form of a picture (a tile, a block): one ASCII digit a
/// pixel, row by row from the top, each row from the left. Only the two low
/// bits of a value count.
std::string FormatPictureText(const PixelPicture& picture);

/// The side x side picture that text holds, read as reading says; nullopt
/// when the text is refused.
std::optional<PixelPicture> ParsePictureText(std::string_view text, int side, DigitReading reading);

} // namespace pw
