/*
 * Writes a picture as one digit per pixel and reads such text back. Reading fills a zeroed side x
 * side picture, checking each character as the DigitReading mode requires.
 */
#include "picturetext.h"

namespace pw {

namespace {

constexpr char kZero = '0';
constexpr char kNine = '9';
constexpr int kLargestValue = 3;

} // namespace

std::string FormatPictureText(const PixelPicture& picture)
{
    std::string text(picture.values.size(), kZero);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char(kZero + (picture.values[i] & kLargestValue));
    return text;
}

std::optional<PixelPicture> ParsePictureText(std::string_view text, int side, DigitReading reading)
{
    PixelPicture picture(side, side);
    const bool exact = reading == DigitReading::Exact;
    if (exact && text.size() != picture.values.size())
        return std::nullopt;
    // In lenient mode, with side 2, "1x3" gives 1, 0, 3, 0. The 'x' is skipped and the missing
    // fourth pixel stays 0.
    for (std::size_t i = 0; i < picture.values.size() && i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= kZero && c <= kNine;
        if (!digit && !exact)
            continue;
        // A digit from 4 to 9 refuses the text in either mode.
        if (!digit || c - kZero > kLargestValue)
            return std::nullopt;
        picture.values[i] = std::uint8_t(c - kZero);
    }
    return picture;
}

} // namespace pw
