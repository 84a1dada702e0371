#include "tilegroups.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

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

struct TileBytesHash {
    std::size_t operator()(const TileBytes& t) const
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, t.data(), sizeof a);
        std::memcpy(&b, t.data() + sizeof a, sizeof b);
        return std::size_t((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a >> 29)));
    }
};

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

TileBytes canonical(const TileBytes& tile, const std::vector<std::pair<bool, bool>>& flips)
{
    TileBytes best = tile;
    for (std::size_t i = 1; i < flips.size(); ++i)
        best = std::min(best, FlipTileBytes(tile, flips[i].first, flips[i].second));
    return best;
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
            const std::uint8_t byte = tile[std::size_t(plane * kPlaneBytes + row)];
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
    const std::vector<std::pair<bool, bool>> flips = variants(closed(match));
    std::unordered_map<TileBytes, std::size_t, TileBytesHash> groupOf;
    groupOf.reserve(std::size_t(bank.total()));
    std::vector<std::vector<std::int32_t>> groups;
    for (std::int32_t t = 1; t <= bank.total(); ++t) {
        const auto [it, added] = groupOf.try_emplace(canonical(bank.tileBytes(t), flips), groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(t);
    }
    std::erase_if(groups, [](const std::vector<std::int32_t>& g) { return g.size() < 2; });
    return groups;
}

std::vector<std::int32_t> RepeatedTiles(const TileBank& bank, const FlipMatch& match)
{
    std::vector<std::int32_t> repeated;
    for (const std::vector<std::int32_t>& group : DuplicateGroups(bank, match))
        repeated.insert(repeated.end(), group.begin() + 1, group.end());
    std::sort(repeated.begin(), repeated.end());
    return repeated;
}

} // namespace pw
