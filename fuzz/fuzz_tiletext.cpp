// The input is the text of a pasted tile or block: whatever another program put
// on the clipboard under our types, or as plain text. Also runs tile bytes
// through copy and paste.
#include "chr.h"
#include "fuzzcheck.h"
#include "picturetext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace pw;

bool isPixelDigit(char c)
{
    return c >= '0' && c <= '3';
}

bool allPixelDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isPixelDigit);
}

// Our own item, a tile or a block: read leniently.
void checkLenient(std::string_view text, int side)
{
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    const std::optional<PixelPicture> parsed = ParsePictureText(text, side, DigitReading::Lenient);
    const std::string_view used = text.substr(0, pixels);
    // Refused exactly when a digit that cannot be a pixel value is among the characters read.
    PW_FUZZ_CHECK(parsed.has_value() == (used.find_first_of("456789") == std::string_view::npos));
    if (!parsed)
        return;
    PW_FUZZ_CHECK(parsed->width == side && parsed->height == side && parsed->values.size() == pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const char c = i < used.size() ? used[i] : ' ';
        PW_FUZZ_CHECK(parsed->values[i] == (isPixelDigit(c) ? c - '0' : 0));
    }

    // What Copy puts on the clipboard reads back the same, as our item or as plain text.
    const std::string formatted = FormatPictureText(*parsed);
    PW_FUZZ_CHECK(formatted.size() == pixels && allPixelDigits(formatted));
    PW_FUZZ_CHECK(ParsePictureText(formatted, side, DigitReading::Lenient) == parsed);
    PW_FUZZ_CHECK(ParsePictureText(formatted, side, DigitReading::Exact) == parsed);
    if (used.size() == pixels && allPixelDigits(used))
        PW_FUZZ_CHECK(formatted == used);
}

// Plain text from another program: taken only when it is exactly the digits.
void checkExact(std::string_view text, int side)
{
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    const std::optional<PixelPicture> parsed = ParsePictureText(text, side, DigitReading::Exact);
    PW_FUZZ_CHECK(parsed.has_value() == (text.size() == pixels && allPixelDigits(text)));
    if (parsed)
        PW_FUZZ_CHECK(FormatPictureText(*parsed) == text);
}

// A tile copied from a box and pasted into another encodes to the same 16 bytes.
void checkTileBytes(const std::uint8_t* bytes)
{
    TilePixels pixels{};
    DecodeCHR(bytes, pixels.data());
    const std::optional<PixelPicture> pasted
        = ParsePictureText(FormatPictureText(PictureFromTile(pixels)), kTileSide, DigitReading::Lenient);
    PW_FUZZ_CHECK(pasted && TileFromPicture(*pasted, 0, 0) == pixels);
    std::uint8_t encoded[kTileBytes];
    EncodeCHR(TileFromPicture(*pasted, 0, 0).data(), encoded);
    PW_FUZZ_CHECK(std::memcmp(encoded, bytes, kTileBytes) == 0);
}

// Any integer a pixel may hold encodes by its two low bits.
void checkAnyValues(const std::uint8_t* data)
{
    TilePixels values{};
    std::memcpy(values.data(), data, sizeof values);
    std::uint8_t encoded[kTileBytes];
    EncodeCHR(values.data(), encoded);
    TilePixels decoded{};
    DecodeCHR(encoded, decoded.data());
    for (int i = 0; i < kTilePixels; ++i)
        PW_FUZZ_CHECK(decoded[i] == static_cast<std::int32_t>(static_cast<std::uint32_t>(values[i]) & 3u));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const int side : {kTileSide, kBlockSide}) {
        checkLenient(text, side);
        checkExact(text, side);
    }
    if (size >= kTileBytes)
        checkTileBytes(data);
    if (size >= sizeof(TilePixels))
        checkAnyValues(data);
    return 0;
}
