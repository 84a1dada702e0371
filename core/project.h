#pragma once

#include "arrangement.h"
#include "status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

/// What is kept beside an open file in NAME.pixelwren: its arrangements.
struct Project {
    std::vector<Arrangement> arrangements;

    /// The arrangement with this name, or nullptr.
    const Arrangement* find(std::string_view name) const;
    bool operator==(const Project&) const = default;
};

/// The project file's text: JSON with its keys always in the same order and a
/// row of cells per line, so that a change to one cell changes one line.
/// Cells are written as hexadecimal tile numbers counted from $00 (as the PPU
/// numbers tiles), "." for an empty cell, "h" and "v" for flips and ":N" for
/// a palette set other than 0.
std::string FormatProject(const Project& project);

/// The version this Pixelwren writes; newer files are refused, not misread.
inline constexpr int kProjectVersion = 1;

/// Reads a project file; a failure (the Project codes) when any of it is
/// wrong, so that a damaged file is never half taken.
Result<Project> ParseProject(std::string_view text);

} // namespace pw
