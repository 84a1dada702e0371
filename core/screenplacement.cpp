/*
 * Lays one built screen into a tile bank, and separately renders a built screen back to RGB.
 * PlaceScreen checks the screen and the choice of targets or pattern table. chooseTiles then picks
 * a bank tile for every chr slot: the targets in order, or reused identical tiles followed by free
 * blank ones. PlaceScreen then lists the byte changes and builds the arrangement from that
 * slot-to-tile map. Bank tiles count from 1, so 0 in tileOfSlot marks a slot not yet placed.
 */
#include "screenplacement.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace pw {

namespace {

Result<ScreenPlacement> refused(Status::Code code, std::int64_t a, std::int64_t b = 0)
{
    return {Status::failure(code, {a, b}), {}};
}

// slot must be below chr.size() / kTileBytes.
TileBytes slotBytes(const ScreenData& screen, std::size_t slot)
{
    TileBytes bytes{};
    std::memcpy(bytes.data(), screen.chr.data() + slot * kTileBytes, kTileBytes);
    return bytes;
}

bool blank(const TileBytes& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

/// The bank tile each of the screen's tiles goes to, when there is room.
Result<ScreenPlacement> chooseTiles(const ScreenData& screen, const TileBank& bank,
                                    std::span<const std::int32_t> targets, std::int32_t patternBase, bool reuse,
                                    std::vector<std::int32_t>& tileOfSlot)
{
    const std::size_t slots = screen.chr.size() / kTileBytes;
    tileOfSlot.assign(slots, 0);
    ScreenPlacement placement;
    if (!targets.empty()) {
        // Targets are deduplicated in their first order. Targets 5,5,6 with two slots give tiles 5
        // and 6, and targets past the slot count go unused. Every slot counts as new and none as
        // reused.
        std::vector<std::int32_t> chosen;
        for (std::int32_t tile : targets)
            if (std::find(chosen.begin(), chosen.end(), tile) == chosen.end())
                chosen.push_back(tile);
        if (chosen.size() < slots)
            return refused(Status::Code::TooFewTargetTiles, std::int64_t(slots), std::int64_t(chosen.size()));
        std::copy_n(chosen.begin(), slots, tileOfSlot.begin());
        placement.newTiles = std::int32_t(slots);
        return {Status::success(), std::move(placement)};
    }
    // The table's tiles run from patternBase+1 to patternBase+kPatternTableTiles, cut at the
    // bank's end.
    const std::int32_t last = std::min(bank.total(), patternBase + kPatternTableTiles);
    // The tiles the table already holds, each at its first place.
    std::map<TileBytes, std::int32_t> held;
    // try_emplace keeps the first tile for repeated bytes, so reuse takes the lowest matching
    // tile. Blank tiles are held too and can be reused.
    if (reuse)
        for (std::int32_t tile = patternBase + 1; tile <= last; ++tile)
            held.try_emplace(bank.tileBytes(tile), tile);
    // used is indexed by tile - patternBase, from 1 up. Each reused tile counts once, even when
    // several slots share it.
    std::vector<char> used(std::size_t(kPatternTableTiles) + 1, 0);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const auto it = held.find(slotBytes(screen, slot));
        if (it == held.end())
            continue;
        tileOfSlot[slot] = it->second;
        if (!used[std::size_t(it->second - patternBase)]) {
            used[std::size_t(it->second - patternBase)] = 1;
            ++placement.reusedTiles;
        }
    }
    std::vector<std::int32_t> free;
    // Free tiles are blank and not already reused. They go to the unplaced slots in ascending
    // order.
    for (std::int32_t tile = patternBase + 1; tile <= last; ++tile)
        if (!used[std::size_t(tile - patternBase)] && blank(bank.tileBytes(tile)))
            free.push_back(tile);
    const auto needed = std::count(tileOfSlot.begin(), tileOfSlot.end(), 0);
    // Fails before any tile is assigned, giving the count wanted and the count free.
    if (std::int64_t(free.size()) < needed)
        return refused(Status::Code::NoRoomForScreen, needed, std::int64_t(free.size()));
    auto next = free.begin();
    for (std::int32_t& tile : tileOfSlot)
        if (tile == 0)
            tile = *next++;
    placement.newTiles = std::int32_t(needed);
    return {Status::success(), std::move(placement)};
}

} // namespace

std::vector<std::uint32_t> ScreenPixels(const ScreenData& screen, const MasterPalette& master)
{
    std::vector<std::uint32_t> pixels(std::size_t(kScreenWidth) * kScreenHeight, 0);
    // Anything but one whole screen with attributes yields an all-black picture.
    if (screen.screens != 1 || screen.nametable.size() != kNamWithAttributesBytes)
        return pixels;
    const std::vector<std::uint8_t> areas = UnpackAttributes(
        std::span<const std::uint8_t, kAttributeBytes>(screen.nametable.data() + kNametableCells, kAttributeBytes));
    const std::size_t slots = screen.chr.size() / kTileBytes;
    for (int cy = 0; cy < kNametableHeight; ++cy) {
        for (int cx = 0; cx < kNametableWidth; ++cx) {
            const std::size_t slot = screen.nametable[std::size_t(cy) * kNametableWidth + std::size_t(cx)];
            // A tile number past the screen's tiles leaves its 8x8 cell black.
            if (slot >= slots)
                continue;
            const std::uint8_t* tile = screen.chr.data() + slot * kTileBytes;
            // Each attribute area covers 2x2 tiles, so cell (cx, cy) reads area (cx/2, cy/2).
            const int set = areas[std::size_t(cy / 2) * kAttributeAreaWidth + std::size_t(cx / 2)];
            for (int y = 0; y < kTileSide; ++y) {
                for (int x = 0; x < kTileSide; ++x) {
                    const int bit = kTileSide - 1 - x;
                    // Byte y holds bit 0 and byte y+8 bit 1, leftmost pixel in bit 7: bytes 0x80
                    // and 0x80 make the row's first pixel value 3.
                    const int value = ((tile[y] >> bit) & 1) | (((tile[y + kTileSide] >> bit) & 1) << 1);
                    const Rgb rgb = master[screen.palette[std::size_t(set) * kColoursPerSet + std::size_t(value)]
                                           & kLastNesColour];
                    // Alpha stays 0 in every pixel.
                    pixels[(std::size_t(cy) * kTileSide + std::size_t(y)) * kScreenWidth + std::size_t(cx) * kTileSide
                           + std::size_t(x)]
                        = std::uint32_t(rgb.r) << 16 | std::uint32_t(rgb.g) << 8 | rgb.b;
                }
            }
        }
    }
    return pixels;
}

Result<ScreenPlacement> PlaceScreen(const ScreenData& screen, const TileBank& bank,
                                    std::span<const std::int32_t> targets, std::int32_t patternBase, bool reuse,
                                    std::string name)
{
    if (screen.screens != 1 || screen.nametable.size() != kNamWithAttributesBytes)
        return refused(Status::Code::ScreenNotOne, screen.screens);
    if (!targets.empty()) {
        for (std::int32_t tile : targets)
            if (!bank.contains(tile))
                return refused(Status::Code::TargetTileOutsideBank, tile, bank.total());
        // The base is the start of the table holding the first target, numbered from base+1. With
        // N-tile tables, target t gives ((t-1)/N)*N; for N = 256 and t = 300 that is 256, so every
        // target must lie in 257-512.
        patternBase = (targets.front() - 1) / kPatternTableTiles * kPatternTableTiles;
        for (std::int32_t tile : targets)
            if (tile <= patternBase || tile > patternBase + kPatternTableTiles)
                return refused(Status::Code::TargetTilesApart, tile, targets.front());
    } else if (patternBase < 0 || patternBase % kPatternTableTiles != 0 || patternBase >= bank.total()) {
        // Without targets, patternBase must be a non-negative table boundary inside the bank.
        return refused(Status::Code::PatternTableOutsideBank, patternBase, bank.total());
    }
    std::vector<std::int32_t> tileOfSlot;
    Result<ScreenPlacement> chosen = chooseTiles(screen, bank, targets, patternBase, reuse, tileOfSlot);
    if (!chosen)
        return chosen;
    ScreenPlacement& placement = chosen.value;
    // A tile is listed only if its bytes differ, and only once. Slots that share a tile came
    // through the byte-keyed reuse map, so they share bytes too.
    for (std::size_t slot = 0; slot < tileOfSlot.size(); ++slot) {
        const TileBytes bytes = slotBytes(screen, slot);
        const std::int32_t tile = tileOfSlot[slot];
        if (bank.tileBytes(tile) != bytes
            && std::none_of(placement.changes.begin(), placement.changes.end(),
                            [tile](const auto& change) { return change.first == tile; }))
            placement.changes.emplace_back(tile, bytes);
    }
    placement.nametable = MakeNametable(std::move(name), patternBase);
    // Cells are 0-based within the table, so bank tile patternBase+1 becomes 0. The screen's
    // nametable bytes index tileOfSlot, so each must be below the slot count.
    for (int i = 0; i < kNametableCells; ++i)
        placement.nametable.cells[std::size_t(i)].tile = tileOfSlot[screen.nametable[std::size_t(i)]] - patternBase - 1;
    placement.nametable.areaPalettes = UnpackAttributes(
        std::span<const std::uint8_t, kAttributeBytes>(screen.nametable.data() + kNametableCells, kAttributeBytes));
    return chosen;
}

} // namespace pw
