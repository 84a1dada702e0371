#pragma once

#include "chr.h"

#include <optional>
#include <string>
#include <string_view>

namespace pw {

/// The clipboard form of a tile: 64 ASCII digits, row by row from the top, each
/// row from the left; the digit of pixel (x, y) is at offset 8y + x.
std::string FormatTileText(const std::int32_t* pixels);

/// Reads tile text back. Missing characters and characters that are not digits
/// give 0, characters after the 64th are ignored. A digit 4 to 9 cannot be a
/// pixel value, so such text is refused as a whole (nullopt).
std::optional<TilePixels> ParseTileText(std::string_view text);

} // namespace pw
