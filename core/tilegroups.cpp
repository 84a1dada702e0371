#include "tilegroups.h"

#include <algorithm>
#include <array>
#include <bit>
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
// flips become a handful of word operations.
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

// The least of a tile's images under the flips asked for: two tiles are the
// same up to those flips exactly when their least images are equal.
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

// A whole tile in one vector register (both planes side by side), so that the
// fingerprint flips the two planes at once; the compiler's vector types keep
// it one source for every target, in plain SSE2 on ours.
using Lanes64 = std::uint64_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));
using Lanes8 = std::uint8_t __attribute__((vector_size(16)));

Lanes64 mirrorLanes(Lanes64 x)
{
    constexpr std::uint64_t k1 = 0x5555555555555555ull;
    constexpr std::uint64_t k2 = 0x3333333333333333ull;
    constexpr std::uint64_t k4 = 0x0F0F0F0F0F0F0F0Full;
    x = ((x >> 1) & k1) | ((x & k1) << 1);
    x = ((x >> 2) & k2) | ((x & k2) << 2);
    return ((x >> 4) & k4) | ((x & k4) << 4);
}

// Rows 7..0 of each plane: the 16-bit words of a plane reversed, then each
// word's two bytes swapped (SSE2 has no byte shuffle).
Lanes64 reverseRows(Lanes64 x)
{
    auto words = reinterpret_cast<Lanes16>(x);
    words = __builtin_shufflevector(words, words, 3, 2, 1, 0, 7, 6, 5, 4);
    return reinterpret_cast<Lanes64>(Lanes16((words << 8) | (words >> 8)));
}

// Which flips a fingerprint must not tell apart, closed (see closed()).
enum class FlipGroup { None, Horizontal, Vertical, Both, All };

FlipGroup groupOf(const FlipMatch& flips)
{
    if (flips.horizontal && flips.vertical)
        return FlipGroup::All;
    if (flips.horizontal)
        return FlipGroup::Horizontal;
    if (flips.vertical)
        return FlipGroup::Vertical;
    return flips.both ? FlipGroup::Both : FlipGroup::None;
}

// Byte by byte, with no carry from one byte to the next: moving the rows
// around then moves the sums with them.
Lanes64 addBytes(Lanes64 a, Lanes64 b)
{
    return reinterpret_cast<Lanes64>(reinterpret_cast<Lanes8>(a) + reinterpret_cast<Lanes8>(b));
}

// A hash that every flipped copy of a tile shares: the tile added to its
// image, which is the same sum whichever of the two the tile is. For all four
// images, (t + mirrored t) + the same upside down, added byte by byte, since
// only then is turning the sum upside down the sum of the turned tiles. Tiles
// with the same fingerprint are compared in full.
template <FlipGroup group> std::uint64_t fingerprint(const std::uint8_t* bytes)
{
    Lanes64 x;
    std::memcpy(&x, bytes, sizeof x);
    if constexpr (group == FlipGroup::Horizontal) {
        x += mirrorLanes(x);
    } else if constexpr (group == FlipGroup::Vertical) {
        x += reverseRows(x);
    } else if constexpr (group == FlipGroup::Both) {
        x += reverseRows(mirrorLanes(x));
    } else if constexpr (group == FlipGroup::All) {
        x = addBytes(x, mirrorLanes(x));
        x = addBytes(x, reverseRows(x));
    }
    const std::uint64_t h = (x[0] ^ (x[1] * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// An open-addressing table of the first tile of each kind, sized once for the
// whole bank. A slot is one word: the tile in the low bits and, above them,
// bits of its fingerprint, so that the bank is read again only when they agree
// (nearly always a match). Slots come in buckets of four, one aligned 16 bytes,
// looked at all at once: which slot matches or is free is worked out without a
// branch on each slot, whose outcome no predictor could guess.
class KindTable {
    static constexpr int kBucketSlots = 4;
    using Bucket = std::uint32_t __attribute__((vector_size(16)));

public:
    KindTable(const TileBank& bank, const FlipMatch& flips) : m_bank(bank), m_flips(flips)
    {
        const std::int32_t total = bank.total();
        std::size_t buckets = 4;
        while (buckets * kBucketSlots < 2 * std::size_t(total))
            buckets *= 2;
        m_bucketMask = buckets - 1;
        // Tile numbers are below 2^31, so a bit or more is always left for the fingerprint.
        int tileBits = 1;
        while ((std::uint32_t(total) >> tileBits) != 0)
            ++tileBits;
        m_tileMask = (1u << tileBits) - 1;
        m_slots.assign(buckets, Bucket{});
    }

    const Bucket* bucketFor(std::uint64_t hash) const { return &m_slots[hash & m_bucketMask]; }

    /// The first tile of tile's kind, entering tile as the first when it is.
    std::int32_t firstOf(std::int32_t tile, std::uint64_t hash)
    {
        // The bucket comes from the hash's low bits, the fingerprint from its high ones.
        const std::uint32_t print = std::uint32_t(hash >> 32) & ~m_tileMask;
        std::optional<TileKey> key;
        for (std::size_t b = hash & m_bucketMask;; b = (b + 1) & m_bucketMask) {
            Bucket& bucket = m_slots[b];
            const auto emptyLanes = reinterpret_cast<Bucket>(bucket == 0u);
            const unsigned empty = laneBits(emptyLanes);
            unsigned hits = laneBits(reinterpret_cast<Bucket>((bucket & ~m_tileMask) == print) & ~emptyLanes);
            if (hits != 0) [[unlikely]] {
                if (!key)
                    key = canonicalKey(m_bank.bytes(tile), m_flips);
                for (; hits != 0; hits &= hits - 1) {
                    const auto other = std::int32_t(bucket[std::countr_zero(hits)] & m_tileMask);
                    if (canonicalKey(m_bank.bytes(other), m_flips) == *key)
                        return other;
                }
            }
            if (empty != 0) [[likely]] {
                bucket[std::countr_zero(empty)] = print | std::uint32_t(tile);
                return tile;
            }
        }
    }

private:
    // One bit for each slot whose lane is set, slot 0 lowest: which slot to
    // look at is then a count of zero bits, where a test of each lane would
    // be a branch that goes either way at random.
    static unsigned laneBits(Bucket lanes)
    {
        const auto halves = reinterpret_cast<Lanes64>(lanes & Bucket{1, 2, 4, 8});
        const std::uint64_t both = halves[0] | halves[1];
        return unsigned(both | (both >> 32));
    }

    const TileBank& m_bank;
    FlipMatch m_flips;
    std::size_t m_bucketMask = 0;
    std::uint32_t m_tileMask = 1;
    std::vector<Bucket> m_slots;
};

// Calls found(tile, first) for every tile in order, first being the lowest
// tile that shows the same picture (up to the flips asked for): tile itself
// when it is the first of its kind.
template <FlipGroup group, class Found>
void findFirstsOfKind(const TileBank& bank, const FlipMatch& flips, Found& found)
{
    const std::int32_t total = bank.total();
    KindTable table(bank, flips);
    // Fingerprints are worked out a few tiles ahead and their buckets fetched
    // early: the table is larger than the nearest caches, and waiting for each
    // probe would cost more than all the rest of the work.
    constexpr std::int32_t kAhead = 8;
    std::array<std::uint64_t, kAhead> hashes{};
    const auto prepare = [&](std::int32_t t) {
        const auto i = std::size_t(t % kAhead);
        hashes[i] = fingerprint<group>(bank.bytes(t));
        __builtin_prefetch(table.bucketFor(hashes[i]));
    };
    for (std::int32_t t = 1; t <= std::min(total, kAhead); ++t)
        prepare(t);
    for (std::int32_t t = 1; t <= total; ++t) {
        const std::uint64_t hash = hashes[std::size_t(t % kAhead)];
        if (t + kAhead <= total)
            prepare(t + kAhead);
        found(t, table.firstOf(t, hash));
    }
}

// The same, with the fingerprint for the flips chosen once for the whole bank.
template <class Found> void forEachFirstOfKind(const TileBank& bank, const FlipMatch& match, Found&& found)
{
    const FlipMatch flips = closed(match);
    switch (groupOf(flips)) {
    case FlipGroup::None: findFirstsOfKind<FlipGroup::None>(bank, flips, found); break;
    case FlipGroup::Horizontal: findFirstsOfKind<FlipGroup::Horizontal>(bank, flips, found); break;
    case FlipGroup::Vertical: findFirstsOfKind<FlipGroup::Vertical>(bank, flips, found); break;
    case FlipGroup::Both: findFirstsOfKind<FlipGroup::Both>(bank, flips, found); break;
    case FlipGroup::All: findFirstsOfKind<FlipGroup::All>(bank, flips, found); break;
    }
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

TileChanges TransformEachTile(const TileBank& bank, const std::vector<std::int32_t>& tiles, TileTransform transform)
{
    TileChanges changes;
    for (std::int32_t tile : tiles) {
        if (!bank.contains(tile))
            continue;
        const TilePixels after = ApplyTransform(bank.pixels(tile), transform);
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
    std::vector<std::int32_t> first(std::size_t(bank.total()) + 1, 0);
    forEachFirstOfKind(bank, match, [&first](std::int32_t tile, std::int32_t f) { first[std::size_t(tile)] = f; });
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
    std::vector<std::int32_t> repeated;
    forEachFirstOfKind(bank, match, [&repeated](std::int32_t tile, std::int32_t first) {
        if (first != tile)
            repeated.push_back(tile);
    });
    return repeated;
}

} // namespace pw
