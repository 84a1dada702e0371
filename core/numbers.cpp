/*
 * Parses and formats the numbers the program shows for tiles, file offsets and counts. Tile
 * numbers count from 1 in decimal but from $00 in hexadecimal, so FormatTileNumber subtracts one
 * before hexadecimal output and ParseTileNumber adds one after a hexadecimal parse. Both
 * directions rely on ParseNumber for prefixes and overflow. Hexadecimal output always carries "$",
 * upper-case digits and at least two digits, and the status texts are built from TileName and
 * FormatOffset.
 */
#include "numbers.h"

#include <algorithm>

#include "chr.h"

#include <limits>

namespace pw {

namespace {

constexpr std::int64_t kMaxValue = std::numeric_limits<std::int64_t>::max();
constexpr int kMinHexDigits = 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::optional<int> digitValue(char c, int base)
{
    // Starting at base means any character that is not a digit fails the range test below, as does
    // a digit too large for the base, such as 'A' in base 10.
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    if (value >= base)
        return std::nullopt;
    return value;
}

// Unsigned magnitude so that the most negative value has a form as well.
std::string hexDigits(std::uint64_t value)
{
    std::string digits;
    // The loop runs until the value is used up and at least two digits exist: 0 gives "00", 5
    // gives "05", 0x123 gives "123".
    while (value != 0 || digits.size() < kMinHexDigits) {
        digits.insert(digits.begin(), kHexDigits[value & 0x0F]);
        value >>= 4;
    }
    return digits;
}

std::string signedHex(std::int64_t value)
{
    if (value >= 0)
        return "$" + hexDigits(static_cast<std::uint64_t>(value));
    // The negation is done in unsigned arithmetic, so the most negative value wraps to its
    // magnitude instead of overflowing; -1 gives "-$01".
    return "-$" + hexDigits(0 - static_cast<std::uint64_t>(value));
}

} // namespace

std::optional<std::int64_t> ParseNumber(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$")) {
        base = 16;
        text.remove_prefix(1);
    }
    // A bare prefix such as "$" or "0x" leaves no digits and is refused.
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        const std::optional<int> digit = digitValue(c, base);
        // The check comes before the multiply: value * base + digit stays within range exactly
        // when value <= (max - digit) / base.
        if (!digit || value > (kMaxValue - *digit) / base)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

std::string FormatTileNumber(std::int32_t tile, NumberStyle style)
{
    if (style == NumberStyle::Decimal)
        return std::to_string(tile);
    // Widening before subtracting keeps the most negative tile from overflowing; tile 18 gives 17,
    // "$11", and tile 0 gives "-$01".
    return signedHex(std::int64_t(tile) - 1);
}

std::optional<std::int64_t> ParseTileNumber(std::string_view text)
{
    // The base is detected here because ParseNumber strips the prefix without reporting it.
    const bool hex = text.starts_with("$") || text.starts_with("0x") || text.starts_with("0X");
    const std::optional<std::int64_t> value = ParseNumber(text);
    if (!value)
        return std::nullopt;
    if (hex)
        return *value == kMaxValue ? std::nullopt : std::optional<std::int64_t>(*value + 1);
    if (*value < 1)
        return std::nullopt;
    return value;
}

std::string TileName(std::int32_t tile)
{
    return FormatTileNumber(tile, NumberStyle::Decimal) + " (" + FormatTileNumber(tile, NumberStyle::Hex) + ")";
}

std::string FormatOffset(std::int64_t offset)
{
    return signedHex(offset);
}

std::string TileStatusText(std::int32_t tile, std::int64_t regionStart)
{
    // Tile 1 lies at regionStart and each later tile is kTileBytes further on.
    const std::int64_t offset = regionStart + (std::int64_t(tile) - 1) * kTileBytes;
    return "Tile " + TileName(tile) + " at " + FormatOffset(offset);
}

std::string SelectionStatusText(std::int32_t count, std::int32_t first, std::int64_t regionStart)
{
    // Only a count of exactly 1 is singular; 0 reads "0 tiles".
    const std::string tiles = count == 1 ? " tile" : " tiles";
    // A negative count is shown as 0.
    return FormatCount(std::uint64_t(std::max(count, 0))) + tiles + " selected from "
           + TileStatusText(first, regionStart);
}

std::string FormatCount(std::uint64_t count)
{
    std::string digits = std::to_string(count);
    // Commas go in from the right every three digits: "8193" gets one at index 1, and "1234567"
    // gets them at 4 and then 1. Stopping at i > 0 keeps "100" free of a leading comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(std::size_t(i), 1, ',');
    return digits;
}

} // namespace pw
