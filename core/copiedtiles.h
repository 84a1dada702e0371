#pragma once

#include "chr.h"
#include "picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pw {

/// Tiles taken from a bank to be put down elsewhere, in this file or another.
struct CopiedTiles {
    /// The tiles in the order they lay: a rectangle row by row, a set lowest first.
    std::vector<TileBytes> tiles;
    /// The columns of the rectangle they were copied as; 0 for a set, which is
    /// put down as a run.
    int width = 0;

    bool isRectangle() const { return width > 0; }
    bool operator==(const CopiedTiles&) const = default;
};

/// A set's picture is this many tiles across.
inline constexpr int kCopiedSetAcross = 16;
/// The widest rectangle the clipboard format carries: far wider than any
/// picker, narrow enough that its picture stays small.
inline constexpr int kMaxCopiedWidth = 4096;

/// The tiles as they lay: a rectangle width tiles across, a set 16 across, row
/// after row; cells after the last tile are 0.
PixelPicture CopiedTilesPicture(const CopiedTiles& copied);

/// The bytes of Pixelwren's own clipboard format: the width and the count
/// (four bytes each, least significant first), then 16 bytes a tile.
std::vector<std::uint8_t> EncodeCopiedTiles(const CopiedTiles& copied);

/// Reads bytes of that format; nullopt unless they hold together exactly (at
/// least one tile, no more than a file can have, a width up to kMaxCopiedWidth,
/// no byte missing or left over).
std::optional<CopiedTiles> ParseCopiedTiles(const std::uint8_t* bytes, std::size_t size);

} // namespace pw
