#pragma once

#include "nespalette.h"

#include <string>
#include <string_view>

namespace pw {

/// What the palette settings file remembers between runs.
struct PaletteSettings {
    MasterPalette master = DefaultMasterPalette();
    PaletteSets sets = PaletteSets::defaults();
    int shownSet = 0; ///< the set the tiles are shown in, 0-7

    bool operator==(const PaletteSettings&) const = default;
};

/// The settings file text: a first line naming the format, four lines of 16
/// RRGGBB master colours, the backdrop, one line per set, and the set shown.
std::string FormatPaletteSettings(const PaletteSettings& settings);

/// Reads text written by FormatPaletteSettings (LF or CR LF line ends). Damaged
/// text is a failure naming the first bad line.
Result<PaletteSettings> ParsePaletteSettings(std::string_view text);

} // namespace pw
