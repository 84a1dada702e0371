// The input is the data of a pasted tile: whatever another program put on the
// clipboard under our type. Also runs tile bytes through copy and paste.
#include "chr.h"
#include "fuzzcheck.h"
#include "tiletext.h"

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

void checkParse(std::string_view text)
{
    const std::optional<TilePixels> parsed = ParseTileText(text);
    const std::string_view used = text.substr(0, kTilePixels);
    // Refused exactly when a digit that cannot be a pixel value is among the characters read.
    PW_FUZZ_CHECK(parsed.has_value() == (used.find_first_of("456789") == std::string_view::npos));
    if (!parsed)
        return;
    for (int k = 0; k < kTilePixels; ++k) {
        const char c = k < static_cast<int>(used.size()) ? used[k] : ' ';
        const std::int32_t value = (*parsed)[pixelIndex(k % kTileSide, k / kTileSide)];
        PW_FUZZ_CHECK(value >= 0 && value <= 3);
        PW_FUZZ_CHECK(value == (isPixelDigit(c) ? c - '0' : 0));
    }

    const std::string formatted = FormatTileText(parsed->data());
    PW_FUZZ_CHECK(formatted.size() == kTilePixels && std::all_of(formatted.begin(), formatted.end(), isPixelDigit));
    PW_FUZZ_CHECK(ParseTileText(formatted) == parsed);
    if (used.size() == kTilePixels && std::all_of(used.begin(), used.end(), isPixelDigit))
        PW_FUZZ_CHECK(formatted == used);
}

// A tile copied from a box and pasted into another encodes to the same 16 bytes.
void checkTileBytes(const std::uint8_t* bytes)
{
    TilePixels pixels{};
    DecodeCHR(bytes, pixels.data());
    const std::optional<TilePixels> pasted = ParseTileText(FormatTileText(pixels.data()));
    PW_FUZZ_CHECK(pasted && *pasted == pixels);
    std::uint8_t encoded[kTileBytes];
    EncodeCHR(pasted->data(), encoded);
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
    checkParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= kTileBytes)
        checkTileBytes(data);
    if (size >= sizeof(TilePixels))
        checkAnyValues(data);
    return 0;
}
