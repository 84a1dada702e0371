#pragma once

#include "chr.h"

#include <array>
#include <cstdint>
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
    /// The file the work belongs to, as it was opened; empty for a document
    /// with no file behind it (see untitledName).
    std::string path;
    /// For a document with no file behind it: the name it is shown by and the
    /// path Save suggests. Its bytes are kept beside the recovery, and
    /// fileSize and fileHash are theirs.
    std::string untitledName;
    std::string suggestedPath;
    /// The file the work was done on: its length and the ContentHash of its
    /// bytes as last read or saved; -1 when not known (kept by an older version).
    std::int64_t fileSize = -1;
    std::uint64_t fileHash = 0;
    /// The byte the tiles started at when the work was kept, when that was not
    /// where the file's layout puts them; -1 otherwise.
    std::int64_t regionStart = -1;
    std::vector<std::pair<std::int32_t, TileBytes>> tiles;
    std::array<Box, 4> boxes{};
    /// The arrangements as FormatProject writes them, when they differ from
    /// the project file; absent when they are as saved. Kept as text: a
    /// damaged one is found where it is restored, and the rest still comes back.
    std::optional<std::string> project;
    bool operator==(const RecoveryData&) const = default;
};

/// A fingerprint of a file's bytes: tells the file the work was done on from
/// another one put at the same path.
std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size);

/// Whether the work in data was done on a file with these bytes.
enum class RecoveryFit {
    Fits,
    /// The file has another length than the one the work was done on.
    OtherSize,
    /// Same length, other bytes.
    OtherContent,
};
RecoveryFit FitOfRecovery(const RecoveryData& data, const std::uint8_t* file, std::size_t size);

/// The recovery file's text: a first line naming it, the file (its name
/// encoded, so that any byte of it survives the line format) or the untitled
/// document, its content, one line per tile and per box, the unsaved
/// arrangements on one line (encoded as the name is), and a last line that
/// says the text is whole.
std::string FormatRecovery(const RecoveryData& data);

/// Reads recovery text back, also as older versions wrote it; nullopt when it
/// is not whole or not ours.
std::optional<RecoveryData> ParseRecovery(std::string_view text);

} // namespace pw
