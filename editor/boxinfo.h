#pragma once

#include "tiledocument.h"

#include <array>

namespace pw {

/// What differs between the four edit boxes: the name prefix of their controls
/// and the words of their captions and help tags.
struct BoxInfo {
    const char* prefix; ///< "UL", "UR", "LL", "LR"
    const char* place; ///< "Upper Left", ...
};
inline constexpr std::array<BoxInfo, kBoxCount> kBoxes{{
    {"UL", "Upper Left"},
    {"UR", "Upper Right"},
    {"LL", "Lower Left"},
    {"LR", "Lower Right"},
}};

} // namespace pw
