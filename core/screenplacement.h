// A screen built from a picture (screen.h) laid into the open file's bank:
// its tiles go into chosen tiles or into blank ones, and its nametable becomes
// an arrangement that shows them.
#pragma once

#include "arrangement.h"
#include "screen.h"
#include "status.h"
#include "tilegroups.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pw {

/// A screen laid into a bank.
struct ScreenPlacement {
    /// The bytes the bank's tiles take; only tiles whose bytes change are listed.
    TileChanges changes;
    /// The nametable that shows the screen through the bank's tiles.
    Arrangement nametable;
    /// Tiles the screen's tiles were written into, and existing tiles reused.
    std::int32_t newTiles = 0;
    std::int32_t reusedTiles = 0;
};

/// Lays a screen that BuildScreen made (one whole screen, tile numbers from
/// 0, no bank appended) into bank. With targets (bank tiles from 1, all in one
/// pattern table), the screen's tiles go into them in order and the nametable
/// counts from their pattern table. Without, they go into the blank tiles of
/// the pattern table after patternBase, in order, each tile the table already
/// holds being reused when reuse is on. A failure names what stood in the
/// way (from ScreenNotOne to NoRoomForScreen).
/// A whole screen as the NES shows it, 256 x 240, row by row, each pixel
/// 0xRRGGBB through its area's set and the master palette: what a picture's
/// import looks like, to compare with the picture drawn.
std::vector<std::uint32_t> ScreenPixels(const ScreenData& screen, const MasterPalette& master);

Result<ScreenPlacement> PlaceScreen(const ScreenData& screen, const TileBank& bank,
                                    std::span<const std::int32_t> targets, std::int32_t patternBase, bool reuse,
                                    std::string name);

} // namespace pw
