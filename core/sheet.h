#pragma once

#include "picture.h"
#include "sheetimage.h"
#include "stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pw {

/// How tiles are laid out on a sheet. Tiles8x8: one after another in reading
/// order. Sprites8x16: in pairs, the even tile on top of the odd one, the pairs
/// in reading order; a sheet row is then 16 pixels high.
enum class SheetOrder { Tiles8x8, Sprites8x16 };

inline constexpr int kSheetTilesAcross = 16;
inline constexpr int kSheetWidth = kSheetTilesAcross * kTileSide;

/// The sheet of tileCount tiles given as 16 bytes each in the file's format:
/// 128 pixels wide, as high as the tiles need (a multiple of 8, or of 16 in
/// Sprites8x16 order), the cells after the last tile 0. No tiles give a sheet
/// with no rows.
PixelPicture TilesToSheet(const std::uint8_t* tileBytes, std::size_t tileCount, SheetOrder order);

/// The tiles in reading order on a picture `across` tiles wide (Tiles8x8 order
/// on a sheet of its own width), as high as they need; the cells after the
/// last tile are 0.
PixelPicture TilesToPicture(const std::uint8_t* tileBytes, std::size_t tileCount, int across);

/// Whether a sheet of this size can be read in this order: width and height
/// must be positive multiples of 8, and the height a multiple of 16 in
/// Sprites8x16 order, so that no tile is cut or left without its pair.
Status CheckSheetSize(int width, int height, SheetOrder order);

/// Reads every tile cell of a sheet of any accepted size, in reading order across
/// the sheet's own width: 16 bytes a tile in the file's format. A size
/// CheckSheetSize refuses gives none.
Result<std::vector<std::uint8_t>> SheetToTiles(const PixelPicture& sheet, SheetOrder order);

/// The tiles read from a sheet, 16 bytes each in the file's format, and how
/// many of the sheet's pixels had no exact value.
struct SheetTileBytes {
    std::vector<std::uint8_t> bytes;
    std::int64_t approximated = 0;
};

/// Reads the tile cells of an indexed image as SheetToTiles reads a sheet,
/// straight from its palette indices, each taken to its value through values,
/// counting the pixels whose value is marked approximated. Gives what
/// MapImageToValues then SheetToTiles give, without the picture between; a
/// refusal holds no tiles and no count.
Result<SheetTileBytes> IndexedSheetToTiles(const SourceImage& image, const IndexValues& values, SheetOrder order);

} // namespace pw
