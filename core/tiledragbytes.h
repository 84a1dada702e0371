#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw {

/// Tiles dragged out of the picker by number: the tile numbers (from 1) row
/// by row, and how many make a row; a set of tiles comes as one row.
struct TileDrag {
    std::vector<std::int32_t> tiles;
    int width = 1;
    bool operator==(const TileDrag&) const = default;
};

/// More numbers than the largest bank holds cannot come from us.
inline constexpr std::size_t kMostDraggedTiles = std::size_t(1) << 20;

/// The drag's bytes: the width then the numbers, in ASCII decimal, one space between.
std::string FormatTileDrag(const TileDrag& drag);

/// Reads a drag from bytes that came from outside: words of ASCII decimal
/// digits between runs of white space, a width of 1 or more, then 1 to
/// kMostDraggedTiles tile numbers of 1 or more. Nothing when any of that fails.
std::optional<TileDrag> ParseTileDrag(const std::uint8_t* bytes, std::size_t size);

} // namespace pw
