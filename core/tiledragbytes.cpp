#include "tiledragbytes.h"

#include <charconv>

namespace pw {

namespace {

// The white space a text drop may carry between the numbers.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A whole word of decimal digits with a value from 1 to the largest int;
// from_chars alone would also take a minus sign.
std::optional<int> positiveNumber(const char* begin, const char* end)
{
    if (begin == end || *begin < '0' || *begin > '9')
        return std::nullopt;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || value < 1)
        return std::nullopt;
    return value;
}

} // namespace

std::string FormatTileDrag(const TileDrag& drag)
{
    std::string text = std::to_string(drag.width);
    for (const std::int32_t tile : drag.tiles)
        text += ' ' + std::to_string(tile);
    return text;
}

std::optional<TileDrag> ParseTileDrag(const std::uint8_t* bytes, std::size_t size)
{
    const char* at = reinterpret_cast<const char*>(bytes);
    const char* const end = at + size;
    TileDrag drag;
    bool haveWidth = false;
    while (at != end) {
        if (isSpace(*at)) {
            ++at;
            continue;
        }
        const char* word = at;
        while (at != end && !isSpace(*at))
            ++at;
        const std::optional<int> number = positiveNumber(word, at);
        if (!number || drag.tiles.size() == kMostDraggedTiles)
            return std::nullopt;
        if (haveWidth)
            drag.tiles.push_back(*number);
        else
            drag.width = *number;
        haveWidth = true;
    }
    if (drag.tiles.empty())
        return std::nullopt;
    return drag;
}

} // namespace pw
