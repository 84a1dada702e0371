// The colour half of turning a picture into screen data: the picture's
// colours as NES colour numbers, the sets chosen for it, and each area's set.
#pragma once

#include "screen.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pw {

/// A pixel drawn see-through (alpha under half).
inline constexpr std::uint8_t kSeeThroughCode = 0xFF;
/// Marks a NES colour number that only approximates the colour drawn.
inline constexpr std::uint8_t kInexactCode = 0x40;
inline constexpr std::uint8_t kNesNumberMask = 0x3F;

struct ColourCodes {
    int width = 0;
    int height = 0;
    /// A byte a pixel, row by row: the nearest NES colour number (with
    /// kInexactCode when the drawn colour is none of the master palette's) or
    /// kSeeThroughCode; ChooseColours turns them into pixel values 0-3.
    std::vector<std::uint8_t> values;
    bool anySeeThrough = false;
};

/// The picture's pixels as NES colour codes through the master palette.
ColourCodes ReadColourCodes(const SourceImage& image, const MasterPalette& master);

struct ChosenColours {
    std::array<std::uint8_t, kColoursPerSet * kBackgroundSetCount> palette{};
    /// The set of each area, areas row by row.
    std::vector<std::uint8_t> areaSets;
    std::int64_t changedPixels = 0;
};

/// Chooses the sets (or takes the options' sets), gives each area of
/// areaWidth x areaHeight pixels the set that changes the fewest pixels, and
/// turns codes into pixel values in that set.
Result<ChosenColours> ChooseColours(ColourCodes& codes, const ScreenOptions& options, int areaWidth, int areaHeight);

/// Whether the cell of 8 x height pixels at left, top has only value 0.
bool BlankCell(const ColourCodes& codes, int left, int top, int height);

} // namespace pw
