#pragma once

#include "picture.h"
#include "sheetimage.h"

#include <optional>

class QMimeData;

namespace pw {

/// The clipboard format of a 2x2 block: 256 digits, the 16x16 picture row by
/// row from the top, each row from the left.
inline constexpr char kBlockMimeType[] = "application/x-nes-block";

/// What Copy puts on the clipboard for a square picture (a tile or a block):
/// its digits under privateType, the same digits as plain text, and an image
/// at 1:1 in the display colours, for other programs.
QMimeData* PictureMimeData(const PixelPicture& picture, const char* privateType, const DisplayColours& colours);

/// The side x side picture a paste takes from the clipboard: the private item
/// first (read leniently, see DigitReading), else an image (its top-left
/// corner; a smaller one gives nothing), else plain text of exactly side * side
/// digits 0-3, blanks between them allowed. nullopt when none of them fits.
std::optional<PixelPicture> PictureFromMimeData(const QMimeData* data, const char* privateType, int side,
                                                const DisplayColours& colours);

} // namespace pw
