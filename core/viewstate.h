#pragma once

#include "numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace pw {

inline constexpr int kDefaultPickerColumns = 8;
inline constexpr int kDefaultPickerZoom = 4;
/// The picker's column counts and zooms on offer.
constexpr bool IsPickerColumns(int columns)
{
    return columns == 8 || columns == 16 || columns == 32;
}
constexpr bool IsPickerZoom(int zoom)
{
    return zoom >= 1 && zoom <= 4;
}

/// A window's place on the desktop, its top-left corner.
struct WindowPlace {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPlace&) const = default;
};

/// How the user last left the views, kept per user from run to run: the tile
/// numbers' style, the 8x16 order, where the windows were and how tall the
/// tile browser was. What is unknown stays as the program starts by default.
struct ViewState {
    NumberStyle numbers = NumberStyle::Decimal;
    bool spritePairs = false;
    std::optional<WindowPlace> mainWindow;
    std::optional<WindowPlace> picker;
    /// The browser window's height in pixels; 0 for the default.
    int pickerHeight = 0;
    /// The picker's columns (8, 16 or 32) and how many times its tile pictures are scaled (1 to 4).
    int pickerColumns = kDefaultPickerColumns;
    int pickerZoom = kDefaultPickerZoom;
    bool operator==(const ViewState&) const = default;
};

/// Reads the "key=value" lines of the view file. Unknown keys and values that
/// do not read are passed over, each taking the default, so that a file of
/// another version or a damaged one never stops a start.
ViewState ParseViewState(std::string_view text);

/// The file text of the state: one "key=value" line each, ending in LF.
std::string FormatViewState(const ViewState& state);

} // namespace pw
