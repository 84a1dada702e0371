#pragma once

#include "arrangement.h"
#include "chr.h"
#include "sheetimage.h"
#include "status.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace pw {

/// The display colours of the eight palette sets, set 0 first.
using SetDisplayColours = std::array<DisplayColours, kPaletteSetCount>;

/// In an arrangement's picture, pixel value v of a cell in set s has the index
/// s * 4 + v; an empty cell (or one whose tile the bank lacks) has this one,
/// which the image shows as transparent.
inline constexpr std::uint8_t kArrangementEmptyIndex = kPaletteSetCount * 4;
inline constexpr int kArrangementPictureColours = kArrangementEmptyIndex + 1;

/// An arrangement as an indexed picture, row by row.
struct ArrangementPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
};

/// Every cell's tile, through its flips, in its set's indices.
ArrangementPicture RenderArrangement(const Arrangement& arrangement, const TileBank& bank);

/// What reading a picture into an arrangement's tiles gives.
struct ArrangementImport {
    /// The tiles to write, each once, in the order their first cells come.
    std::vector<std::pair<std::int32_t, TilePixels>> tiles;
    /// Pixels with none of their cell's set's colours, which took the nearest.
    std::int64_t approximated = 0;
    /// Pixels of a tile shown in several cells where a later cell disagrees
    /// with the first; the first cell's pixel is the one written.
    std::int64_t conflicts = 0;
};

/// Reads a picture of the arrangement's size into the tiles its cells show:
/// each pixel becomes a value through its cell's set (an indexed picture's
/// own indices s * 4 + v are taken as they are when s is the cell's set, as a
/// picture from RenderArrangement has them; other pixels go by colour) and
/// lands in its tile through the cell's flips. Empty cells and tiles the bank
/// lacks are passed over. A picture of another size than the arrangement's
/// fails with PictureNotArrangementSize.
Result<ArrangementImport> ImportArrangementPicture(const Arrangement& arrangement, const SourceImage& image,
                                                   const SetDisplayColours& colours, const TileBank& bank);

} // namespace pw
