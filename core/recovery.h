#pragma once

#include "chr.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

/// Unsaved work of one file, kept where a crash or a kill cannot take it: the
/// committed tiles that the file lacks, and what the four edit boxes held.
struct RecoveryData {
    struct Box {
        std::int32_t tile = 0;
        TileBytes pixels{};
        bool operator==(const Box&) const = default;
    };
    /// The file the work belongs to, as it was opened.
    std::string path;
    /// The byte the tiles started at when the work was kept, when that was not
    /// where the file's layout puts them; -1 otherwise.
    std::int64_t regionStart = -1;
    std::vector<std::pair<std::int32_t, TileBytes>> tiles;
    std::array<Box, 4> boxes{};
    bool operator==(const RecoveryData&) const = default;
};

/// The recovery file's text: a first line naming it, the file, one line per
/// tile and per box, and a last line that says the text is whole.
std::string FormatRecovery(const RecoveryData& data);

/// Reads recovery text back; nullopt when it is not whole or not ours.
std::optional<RecoveryData> ParseRecovery(std::string_view text);

} // namespace pw
