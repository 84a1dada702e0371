#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pw {

/// The persistent settings: the grid default and the four colour shortcut keys.
struct PrefsData {
    bool grid = false;
    std::array<std::string, 4> keys;

    static PrefsData defaults() { return {false, {"z", "x", "c", "v"}}; }
    bool operator==(const PrefsData&) const = default;
};

/// Reads the five-line preferences text. The first line must be exactly "1" to
/// turn the grid on; missing lines read as empty keys; lines after the fifth are
/// not read. Lines may end in LF, CR LF or CR (a file edited on another system).
PrefsData ParsePrefs(std::string_view text);

/// The file text for the settings: five lines, each ending in LF.
std::string FormatPrefs(const PrefsData& prefs);

/// Whether a key text can be kept in the line-based file and shown as a
/// button's caption: not empty, and no line break or other control character
/// (Escape, Backspace, Ctrl+letter) that would make an invisible shortcut.
bool IsStorableKey(std::string_view key);

} // namespace pw
