// From a drawn picture to the data a NES game loads: the tiles (each stored
// once), the nametable with its attribute table or the metasprite, and the
// palette sets, chosen from the picture's colours through a master palette.
#pragma once

#include "arrangement.h"
#include "nespalette.h"
#include "sheetimage.h"
#include "status.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pw {

/// A screen in pixels; its nametable, attribute table and pattern table are
/// the arrangements' (arrangement.h).
inline constexpr int kScreenWidth = 256;
inline constexpr int kScreenHeight = 240;
inline constexpr std::uint8_t kMetaspriteEnd = 128;
inline constexpr std::uint8_t kFlipHorizontal = 0x40;
inline constexpr std::uint8_t kFlipVertical = 0x80;

struct ScreenOptions {
    /// Sprites: 8x8 cells (or 8x16 when tall) matched with their flipped copies,
    /// each with its own set; otherwise background tiles, a set per 16x16 area.
    bool sprites = false;
    bool tall = false;
    /// Without it every cell is a tile of its own.
    bool dedupe = true;
    /// Cells (0-based, reading order, in tiles: an 8x16 cell is named by its top
    /// tile) that take the tile number they have in the picture, counted from base.
    std::vector<std::int32_t> keep;
    /// The 0-based tile number of the first tile.
    std::int32_t base = 0;
    /// NES colour numbers, four a set (up to four sets), the backdrop first;
    /// empty: chosen from the picture.
    std::vector<std::uint8_t> sets;
    MasterPalette master = DefaultMasterPalette();
    /// The tiles of an existing bank, reused where the picture has them; new
    /// tiles go after its last tile that is not blank.
    std::optional<std::vector<std::uint8_t>> bank;
    /// Whether the metasprite is wanted (its offsets must then fit).
    bool metasprite = false;
};

struct ScreenData {
    /// The bank from the first tile number: the old bank with the new tiles, or the new tiles alone.
    std::vector<std::uint8_t> chr;
    /// Backgrounds: whole screens (960 tile numbers and 64 attribute bytes each,
    /// in reading order) when both sides are whole screens; otherwise rows of
    /// tile numbers, a byte a tile, with no attributes.
    std::vector<std::uint8_t> nametable;
    /// Sprites: x, y, tile, attributes a sprite, then 128.
    std::vector<std::uint8_t> metasprite;
    /// The four sets, the backdrop at the head of each.
    std::array<std::uint8_t, kColoursPerSet * kBackgroundSetCount> palette{};
    /// Tiles added, and tiles of the bank the picture reused.
    std::int32_t newTiles = 0;
    std::int32_t reusedTiles = 0;
    /// Pixels shown in another colour than drawn: off the master palette, or
    /// not in the set their area takes.
    std::int64_t changedPixels = 0;
    /// Whole screens in the nametable, or 0 for rows.
    std::int32_t screens = 0;
};

/// The NES colour nearest rgb by squared distance, among the numbers a game
/// uses ($0D and the duplicate blacks are left out; ties: the lowest number).
std::uint8_t NearestNesColour(Rgb rgb, const MasterPalette& master);

/// Turns an ARGB picture into tiles, nametable or metasprite, and palette;
/// a failure names the first thing that stood in the way (the Screen codes).
Result<ScreenData> BuildScreen(const SourceImage& image, const ScreenOptions& options);

} // namespace pw
