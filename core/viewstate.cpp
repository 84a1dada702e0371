/*
 * Reads and writes the per-user view file. ParseViewState cuts the text into lines and hands each
 * key and value to take, which sets a field only from a value that reads; readInt and readPlace do
 * the number parsing. FormatViewState writes the same keys back and leaves out unset window places
 * and a zero picker height, so a state with valid fields reads back equal.
 */
#include "viewstate.h"

#include <charconv>

namespace pw {

namespace {

// Far beyond any desktop, so that a damaged number cannot place a window
// where arithmetic on it overflows.
constexpr int kMaxCoordinate = 1 << 20;

std::optional<int> readInt(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or '+', and at != end refuses trailing text: "12" gives
    // 12, while "12 " and "" give nullopt.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < -kMaxCoordinate || value > kMaxCoordinate)
        return std::nullopt;
    return value;
}

std::optional<WindowPlace> readPlace(std::string_view text)
{
    // Split at the first comma: "10,-4" gives {10, -4}, while "1,2,3" fails because "2,3" is not a
    // number.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> x = readInt(text.substr(0, comma));
    const std::optional<int> y = readInt(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return WindowPlace{*x, *y};
}

void take(ViewState& state, std::string_view key, std::string_view value)
{
    if (key == "numbers" && (value == "decimal" || value == "hex")) {
        state.numbers = value == "hex" ? NumberStyle::Hex : NumberStyle::Decimal;
    } else if (key == "8x16" && (value == "0" || value == "1")) {
        state.spritePairs = value == "1";
    } else if (key == "window") {
        // A value that does not read clears a place set by an earlier line. For columns and zoom a
        // bad value keeps the earlier one, and on a repeated key the last good line wins.
        state.mainWindow = readPlace(value);
    } else if (key == "picker") {
        state.picker = readPlace(value);
    } else if (key == "picker-height") {
        const std::optional<int> height = readInt(value);
        state.pickerHeight = height && *height > 0 ? *height : 0;
    } else if (key == "picker-columns") {
        const std::optional<int> columns = readInt(value);
        if (columns && IsPickerColumns(*columns))
            state.pickerColumns = *columns;
    } else if (key == "picker-zoom") {
        const std::optional<int> zoom = readInt(value);
        if (zoom && IsPickerZoom(*zoom))
            state.pickerZoom = *zoom;
    }
}

std::string placeText(const WindowPlace& place)
{
    return std::to_string(place.x) + "," + std::to_string(place.y);
}

} // namespace

ViewState ParseViewState(std::string_view text)
{
    ViewState state;
    while (!text.empty()) {
        // A CRLF ending leaves an empty line between CR and LF, which has no '=' and is skipped.
        // Keys and values are not trimmed, so "numbers = hex" is passed over.
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            take(state, line.substr(0, equals), line.substr(equals + 1));
    }
    return state;
}

std::string FormatViewState(const ViewState& state)
{
    std::string text = std::string("numbers=") + (state.numbers == NumberStyle::Hex ? "hex" : "decimal") + "\n";
    text += std::string("8x16=") + (state.spritePairs ? "1" : "0") + "\n";
    if (state.mainWindow)
        text += "window=" + placeText(*state.mainWindow) + "\n";
    if (state.picker)
        text += "picker=" + placeText(*state.picker) + "\n";
    if (state.pickerHeight > 0)
        text += "picker-height=" + std::to_string(state.pickerHeight) + "\n";
    text += "picker-columns=" + std::to_string(state.pickerColumns) + "\n";
    text += "picker-zoom=" + std::to_string(state.pickerZoom) + "\n";
    return text;
}

} // namespace pw
