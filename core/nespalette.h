#pragma once

#include "stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pw {

inline constexpr int kNesColourCount = 64;
inline constexpr std::uint8_t kLastNesColour = 0x3F;
inline constexpr std::size_t kMasterPaletteBytes = 3 * kNesColourCount;
/// Four background sets, then four sprite sets.
inline constexpr int kSetCount = 8;
inline constexpr int kBackgroundSetCount = 4;
inline constexpr int kColoursPerSet = 4;
inline constexpr std::size_t kSetsFileBytes = kSetCount * kColoursPerSet;
inline constexpr std::size_t kBackgroundSetsFileBytes = kBackgroundSetCount * kColoursPerSet;

/// A colour as the screen shows it.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

/// The RGB of each NES colour number $00-$3F.
using MasterPalette = std::array<Rgb, kNesColourCount>;

/// The eight sets of four NES colour numbers. Colour 0 of every set is the one
/// shared backdrop, as on the NES, so it is kept once.
struct PaletteSets {
    std::uint8_t backdrop = 0;
    /// Colours 1-3 of each set.
    std::array<std::array<std::uint8_t, kColoursPerSet - 1>, kSetCount> colours{};

    /// The four colour numbers of set 0-7, the backdrop first.
    std::array<std::uint8_t, kColoursPerSet> set(int index) const;
    /// Set 0 gives the editor's white, light grey, dark grey and black; the rest are samples.
    static PaletteSets defaults();
    bool operator==(const PaletteSets&) const = default;
};

/// The built-in master palette, computed from the 2C02's measured signal levels.
const MasterPalette& DefaultMasterPalette();

/// Reads a .pal file: 64 RGB triples; a longer file (emphasis variants) gives
/// its first 64.
Result<MasterPalette> ParseMasterPalette(std::span<const std::uint8_t> bytes);

/// Reads a file of NES colour numbers, four per set, set 0 first: 32 bytes for
/// all eight sets, or 16 for the background sets alone, which leaves the sprite
/// sets as they were. The backdrop is byte 0. On failure the sets are left as they were.
Status ParseSets(std::span<const std::uint8_t> bytes, PaletteSets& sets);

/// Whether a file of this many bytes can be a set file: checked before reading,
/// so that a large file chosen by mistake is refused without being read.
Status CheckSetsFileSize(std::uint64_t size);

/// The 32-byte file of the sets, the backdrop at the head of every set.
std::vector<std::uint8_t> FormatSets(const PaletteSets& sets);

/// The screen colours of set 0-7 under the master palette.
std::array<Rgb, kColoursPerSet> SetColours(const PaletteSets& sets, int index, const MasterPalette& palette);

/// Black or white, whichever stands out more from colour (by luminance contrast).
Rgb ContrastingColour(Rgb colour);

/// A colour for grid lines and marks that shows on each of the four colours of a set.
Rgb GridLineColour(const std::array<Rgb, kColoursPerSet>& colours);

} // namespace pw
