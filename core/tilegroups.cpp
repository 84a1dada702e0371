#include "tilegroups.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace pw {

namespace {

constexpr int kPlaneBytes = kTileSide;

constexpr std::array<std::uint8_t, 256> makeReversedBits()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            r |= ((i >> b) & 1) << (7 - b);
        table[std::size_t(i)] = std::uint8_t(r);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kReversedBits = makeReversedBits();

// Each tile's new bytes listed only when they differ from what the bank holds.
void addChange(TileChanges& changes, const TileBank& bank, std::int32_t tile, const TileBytes& bytes)
{
    if (bank.contains(tile) && bank.tileBytes(tile) != bytes)
        changes.emplace_back(tile, bytes);
}

// The flips a search compares: those asked for, the tile itself first.
std::vector<std::pair<bool, bool>> variants(const FlipMatch& match)
{
    std::vector<std::pair<bool, bool>> flips{{false, false}};
    if (match.horizontal)
        flips.emplace_back(true, false);
    if (match.vertical)
        flips.emplace_back(false, true);
    if (match.both)
        flips.emplace_back(true, true);
    return flips;
}

// For grouping, "the same up to flips" must be one relation: two kinds of
// flip allowed make the third (a horizontal and a vertical flip are both).
FlipMatch closed(const FlipMatch& match)
{
    const int kinds = int(match.horizontal) + int(match.vertical) + int(match.both);
    if (kinds >= 2)
        return {true, true, true};
    return match;
}

// A tile as two 64-bit words, one per bit plane, row 0 in the lowest byte:
// flips become a handful of word operations, fast enough to compare every
// tile of the largest file up to flips in about the time of hashing it.
struct TileKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const TileKey&) const = default;
    bool operator<(const TileKey& o) const { return low != o.low ? low < o.low : high < o.high; }
};

TileKey keyOf(const std::uint8_t* bytes)
{
    TileKey k;
    std::memcpy(&k.low, bytes, sizeof k.low);
    std::memcpy(&k.high, bytes + sizeof k.low, sizeof k.high);
    return k;
}

std::uint64_t mirrorBytes(std::uint64_t x)
{
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    return ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
}

TileKey flipped(TileKey k, bool horizontal, bool vertical)
{
    if (vertical) {
        k.low = __builtin_bswap64(k.low);
        k.high = __builtin_bswap64(k.high);
    }
    if (horizontal) {
        k.low = mirrorBytes(k.low);
        k.high = mirrorBytes(k.high);
    }
    return k;
}

std::uint64_t hashOf(const TileKey& k)
{
    std::uint64_t h = (k.low ^ (k.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

TileKey canonicalKey(const std::uint8_t* bytes, const FlipMatch& flips)
{
    const TileKey plain = keyOf(bytes);
    TileKey key = plain;
    if (flips.vertical)
        key = std::min(key, flipped(plain, false, true));
    if (flips.horizontal || flips.both) {
        // Both flips are the horizontal one turned upside down: mirrored once.
        const TileKey mirrored = flipped(plain, true, false);
        if (flips.horizontal)
            key = std::min(key, mirrored);
        if (flips.both)
            key = std::min(key, flipped(mirrored, false, true));
    }
    return key;
}

// A hash that every flipped copy of a tile shares, for the flips asked for
// (closed, so that they and no flip make a group): the sums of the words of the
// tile's images under those flips, which are the same images whichever of them
// the tile is. Unlike the least image, it takes no branch on the tile's bits,
// which made choosing the least image most of the work.
std::uint64_t flipHash(const std::uint8_t* bytes, const FlipMatch& flips)
{
    const TileKey plain = keyOf(bytes);
    TileKey sum = plain;
    const auto add = [&sum](const TileKey& image) {
        sum.low += image.low;
        sum.high += image.high;
    };
    if (flips.vertical)
        add(flipped(plain, false, true));
    if (flips.horizontal || flips.both) {
        const TileKey mirrored = flipped(plain, true, false);
        if (flips.horizontal)
            add(mirrored);
        if (flips.both)
            add(flipped(mirrored, false, true));
    }
    return hashOf(sum);
}

// For every tile, the lowest tile that shows the same picture (up to the
// flips asked for): itself when it is the first of its kind.
std::vector<std::int32_t> firstOfKind(const TileBank& bank, const FlipMatch& match)
{
    const FlipMatch flips = closed(match);
    const std::int32_t total = bank.total();
    std::vector<std::int32_t> first(std::size_t(total) + 1, 0);
    std::size_t size = 16;
    while (size < 2 * std::size_t(total))
        size *= 2;
    const std::size_t mask = size - 1;
    // A slot is one word: the tile in the low bits and, above them, a
    // fingerprint of its key, so that a probe reads the bank again only when
    // the fingerprints agree (nearly always a match). One word a slot keeps the
    // table for the largest file within the cache that the probes hit.
    int tileBits = 1;
    while (tileBits < 32 && (std::uint64_t(total) >> tileBits) != 0)
        ++tileBits;
    const int printBits = 32 - tileBits;
    const std::uint32_t tileMask = tileBits >= 32 ? ~0u : (1u << tileBits) - 1;
    std::vector<std::uint32_t> slots(size, 0);
    // Hashes are worked out a few tiles ahead and their slots fetched early:
    // the table is larger than the nearest caches, and waiting for each probe
    // would cost more than all the rest of the work.
    constexpr std::int32_t kAhead = 8;
    std::array<std::uint64_t, kAhead> hashes{};
    const auto prepare = [&](std::int32_t t) {
        const auto i = std::size_t(t % kAhead);
        hashes[i] = flipHash(bank.bytes(t), flips);
        __builtin_prefetch(&slots[hashes[i] & mask]);
    };
    for (std::int32_t t = 1; t <= std::min(total, kAhead); ++t)
        prepare(t);
    for (std::int32_t t = 1; t <= total; ++t) {
        const std::uint64_t hash = hashes[std::size_t(t % kAhead)];
        if (t + kAhead <= total)
            prepare(t + kAhead);
        const std::uint32_t print = printBits > 0 ? std::uint32_t(hash >> (64 - printBits)) << tileBits : 0;
        // The least image is worked out only where the fingerprints agree.
        std::optional<TileKey> key;
        const auto sameTile = [&](std::int32_t other) {
            if (!key)
                key = canonicalKey(bank.bytes(t), flips);
            return canonicalKey(bank.bytes(other), flips) == *key;
        };
        std::size_t at = hash & mask;
        while (slots[at] != 0 && ((slots[at] & ~tileMask) != print || !sameTile(std::int32_t(slots[at] & tileMask))))
            at = (at + 1) & mask;
        if (slots[at] == 0)
            slots[at] = print | std::uint32_t(t);
        first[std::size_t(t)] = std::int32_t(slots[at] & tileMask);
    }
    return first;
}

} // namespace

std::int64_t TileGrid::tileAt(Cell cell) const
{
    if (order == Order::Rows)
        return cell.row * columns + cell.column + 1;
    return (cell.row / 2) * (2 * std::int64_t(columns)) + 2 * cell.column + cell.row % 2 + 1;
}

TileGrid::Cell TileGrid::cellOf(std::int64_t tile) const
{
    const std::int64_t index = tile - 1;
    if (order == Order::Rows)
        return {int(index % columns), index / columns};
    const std::int64_t pairTiles = 2 * std::int64_t(columns);
    return {int(index % pairTiles / 2), index / pairTiles * 2 + index % 2};
}

TileRect SpanCells(const TileGrid& grid, TileGrid::Cell a, TileGrid::Cell b)
{
    const int left = std::clamp(std::min(a.column, b.column), 0, grid.columns - 1);
    const int right = std::clamp(std::max(a.column, b.column), 0, grid.columns - 1);
    std::int64_t top = std::max<std::int64_t>(0, std::min(a.row, b.row));
    std::int64_t bottom = std::max<std::int64_t>(0, std::max(a.row, b.row));
    if (grid.order == TileGrid::Order::Pairs) {
        top -= top % 2;
        bottom += 1 - bottom % 2;
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<std::int32_t> RectangleTiles(const TileGrid& grid, const TileRect& rect, std::int32_t total)
{
    std::vector<std::int32_t> tiles;
    for (std::int64_t r = rect.row; r < rect.row + rect.height; ++r) {
        for (int c = rect.column; c < rect.column + rect.width; ++c) {
            const std::int64_t tile = grid.tileAt({c, r});
            if (c >= 0 && c < grid.columns && tile >= 1 && tile <= total)
                tiles.push_back(std::int32_t(tile));
        }
    }
    return tiles;
}

TileSelection::TileSelection(std::int32_t total) : m_selected(std::size_t(std::max(total, 0)) + 1, false) { }

bool TileSelection::contains(std::int32_t tile) const
{
    return tile >= 1 && tile <= total() && m_selected[std::size_t(tile)];
}

std::int32_t TileSelection::first() const
{
    for (std::int32_t t = 1; t <= total() && m_count > 0; ++t)
        if (m_selected[std::size_t(t)])
            return t;
    return 0;
}

std::vector<std::int32_t> TileSelection::tiles() const
{
    std::vector<std::int32_t> out;
    out.reserve(std::size_t(m_count));
    for (std::int32_t t = 1; t <= total() && std::int32_t(out.size()) < m_count; ++t)
        if (m_selected[std::size_t(t)])
            out.push_back(t);
    return out;
}

void TileSelection::set(std::int32_t tile, bool on)
{
    if (tile < 1 || tile > total() || m_selected[std::size_t(tile)] == on)
        return;
    m_selected[std::size_t(tile)] = on;
    m_count += on ? 1 : -1;
}

void TileSelection::clear()
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    m_count = 0;
    m_rectangle.reset();
}

void TileSelection::selectAll()
{
    std::fill(m_selected.begin() + 1, m_selected.end(), true);
    m_count = total();
    m_rectangle.reset();
}

void TileSelection::toggle(std::int32_t tile)
{
    set(tile, !contains(tile));
    m_rectangle.reset();
}

void TileSelection::selectRectangle(const TileGrid& grid, const TileRect& rect)
{
    clear();
    for (const std::int32_t tile : RectangleTiles(grid, rect, total()))
        set(tile, true);
    if (m_count > 0)
        m_rectangle = rect;
}

void TileSelection::selectTiles(const std::vector<std::int32_t>& tiles)
{
    clear();
    for (const std::int32_t tile : tiles)
        set(tile, true);
}

TileBytes FlipTileBytes(const TileBytes& tile, bool horizontal, bool vertical)
{
    TileBytes out{};
    for (int plane = 0; plane < 2; ++plane) {
        for (int row = 0; row < kPlaneBytes; ++row) {
            const std::uint8_t byte = tile[std::size_t(plane) * kPlaneBytes + std::size_t(row)];
            const int to = plane * kPlaneBytes + (vertical ? kPlaneBytes - 1 - row : row);
            out[std::size_t(to)] = horizontal ? kReversedBits[byte] : byte;
        }
    }
    return out;
}

TileChanges SetTiles(const TileBank& bank, const std::vector<std::int32_t>& tiles, const TileBytes& bytes)
{
    TileChanges changes;
    for (const std::int32_t tile : tiles)
        addChange(changes, bank, tile, bytes);
    return changes;
}

TileChanges FlipEachTile(const TileBank& bank, const std::vector<std::int32_t>& tiles, bool horizontal, bool vertical)
{
    TileChanges changes;
    for (const std::int32_t tile : tiles)
        if (bank.contains(tile))
            addChange(changes, bank, tile, FlipTileBytes(bank.tileBytes(tile), horizontal, vertical));
    return changes;
}

TileChanges TransformEachTile(const TileBank& bank, const std::vector<std::int32_t>& tiles, TileTransform transform)
{
    TileChanges changes;
    for (std::int32_t tile : tiles) {
        if (!bank.contains(tile))
            continue;
        const TilePixels after = TileFromPicture(ApplyTransform(PictureFromTile(bank.pixels(tile)), transform), 0, 0);
        TileBytes bytes{};
        EncodeCHR(after.data(), bytes.data());
        addChange(changes, bank, tile, bytes);
    }
    return changes;
}

TileChanges FlipRectangle(const TileBank& bank, const TileGrid& grid, const TileRect& rect, bool horizontal,
                          bool vertical)
{
    TileChanges changes;
    for (std::int64_t r = 0; r < rect.height; ++r) {
        for (int c = 0; c < rect.width; ++c) {
            const TileGrid::Cell to{rect.column + c, rect.row + r};
            const TileGrid::Cell from{horizontal ? rect.column + rect.width - 1 - c : to.column,
                                      vertical ? rect.row + rect.height - 1 - r : to.row};
            const std::int64_t fromTile = grid.tileAt(from);
            const std::int64_t toTile = grid.tileAt(to);
            // A cell past the bank holds nothing: what would land there or come from there is blank.
            const TileBytes source
                = bank.contains(std::int32_t(fromTile)) ? bank.tileBytes(std::int32_t(fromTile)) : TileBytes{};
            addChange(changes, bank, std::int32_t(toTile), FlipTileBytes(source, horizontal, vertical));
        }
    }
    return changes;
}

TileChanges PlaceRectangle(const TileBank& bank, const TileGrid& grid, TileGrid::Cell cell, int width,
                           const std::vector<TileBytes>& tiles)
{
    TileChanges changes;
    if (width < 1)
        return changes;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int column = cell.column + int(i % std::size_t(width));
        if (column >= grid.columns)
            continue;
        const std::int64_t tile = grid.tileAt({column, cell.row + std::int64_t(i / std::size_t(width))});
        if (tile <= bank.total())
            addChange(changes, bank, std::int32_t(tile), tiles[i]);
    }
    return changes;
}

TileChanges PlaceRun(const TileBank& bank, std::int32_t tile, const std::vector<TileBytes>& tiles)
{
    TileChanges changes;
    for (std::size_t i = 0; i < tiles.size() && std::int64_t(tile) + std::int64_t(i) <= bank.total(); ++i)
        addChange(changes, bank, tile + std::int32_t(i), tiles[i]);
    return changes;
}

std::optional<TileChanges> DragRectangle(const TileBank& bank, const TileGrid& grid, const TileRect& from,
                                         TileGrid::Cell to, DragMode mode)
{
    if (to.column < 0 || to.row < 0 || to.column + from.width > grid.columns)
        return std::nullopt;
    const TileRect target{to.column, to.row, from.width, from.height};
    const std::vector<std::int32_t> sources = RectangleTiles(grid, from, bank.total());
    const std::vector<std::int32_t> targets = RectangleTiles(grid, target, bank.total());
    const std::size_t cells = std::size_t(from.width) * std::size_t(from.height);
    if (sources.size() != cells || targets.size() != cells)
        return std::nullopt;
    // Every tile's bytes after the drag, decided before any is written, so that
    // overlapping places read the tiles as they were.
    std::map<std::int32_t, TileBytes> after;
    if (mode == DragMode::Swap) {
        for (const std::int32_t t : sources)
            if (std::find(targets.begin(), targets.end(), t) != targets.end())
                return std::nullopt;
        for (std::size_t i = 0; i < cells; ++i)
            after[sources[i]] = bank.tileBytes(targets[i]);
    } else if (mode == DragMode::Move) {
        for (const std::int32_t t : sources)
            after[t] = TileBytes{};
    }
    for (std::size_t i = 0; i < cells; ++i)
        after[targets[i]] = bank.tileBytes(sources[i]);
    TileChanges changes;
    for (const auto& [tile, bytes] : after)
        addChange(changes, bank, tile, bytes);
    return changes;
}

std::vector<std::int32_t> FindTile(const TileBank& bank, const TileBytes& bytes, const FlipMatch& match)
{
    std::vector<TileBytes> wanted;
    for (const auto& [h, v] : variants(match))
        wanted.push_back(FlipTileBytes(bytes, h, v));
    std::vector<std::int32_t> found;
    for (std::int32_t t = 1; t <= bank.total(); ++t) {
        const TileBytes tile = bank.tileBytes(t);
        if (std::find(wanted.begin(), wanted.end(), tile) != wanted.end())
            found.push_back(t);
    }
    return found;
}

std::vector<std::vector<std::int32_t>> DuplicateGroups(const TileBank& bank, const FlipMatch& match)
{
    const std::vector<std::int32_t> first = firstOfKind(bank, match);
    std::vector<std::int32_t> members(first.size(), 0);
    for (std::size_t t = 1; t < first.size(); ++t)
        ++members[std::size_t(first[t])];
    // A group's first tile is its lowest, so groups come in the order of their first tiles.
    std::vector<std::int32_t> groupOf(first.size(), -1);
    std::vector<std::vector<std::int32_t>> groups;
    for (std::size_t t = 1; t < first.size(); ++t) {
        const auto f = std::size_t(first[t]);
        if (members[f] < 2)
            continue;
        if (groupOf[f] < 0) {
            groupOf[f] = std::int32_t(groups.size());
            groups.emplace_back();
        }
        groups[std::size_t(groupOf[f])].push_back(std::int32_t(t));
    }
    return groups;
}

std::vector<std::int32_t> RepeatedTiles(const TileBank& bank, const FlipMatch& match)
{
    const std::vector<std::int32_t> first = firstOfKind(bank, match);
    std::vector<std::int32_t> repeated;
    for (std::size_t t = 1; t < first.size(); ++t)
        if (first[t] != std::int32_t(t))
            repeated.push_back(std::int32_t(t));
    return repeated;
}

} // namespace pw
