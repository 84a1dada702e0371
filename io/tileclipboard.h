#pragma once

#include "copiedtiles.h"
#include "sheetimage.h"
#include "status.h"

#include <memory>

class QMimeData;

namespace pw {

/// The clipboard format of one tile (a box's Copy). It stands for the type code
/// "NES" + 26, the four bytes that open an iNES file.
inline constexpr char kTileMimeType[] = "application/x-nes-tile";

/// The clipboard format of tiles copied in the picker: the bytes of
/// EncodeCopiedTiles, so that they paste as they were copied in any file.
inline constexpr char kTilesMimeType[] = "application/x-pixelwren-tiles";

/// What Copy puts on the clipboard for tiles: an indexed PNG of them as they
/// lay, in the display colours, for other programs, and their bytes under
/// kTilesMimeType; nothing else. Fails only when there are no tiles or the
/// PNG cannot be made.
Result<std::unique_ptr<QMimeData>> TilesMimeData(const CopiedTiles& copied, const DisplayColours& colours);

/// Tiles a paste takes from the clipboard.
struct PastedTiles {
    CopiedTiles copied;
    /// Pixels of a picture that had none of the display colours and took the nearest.
    std::int64_t approximated = 0;
};

/// The tiles on the clipboard: ours first; else a picture (PNG or any image
/// other programs put) whose sides are multiples of 8, read as File > Import
/// reads an image, as a rectangle of its width in tiles. The failure says why
/// there are none (messages::pasteProblem words it).
Result<PastedTiles> TilesFromMimeData(const QMimeData* data, const DisplayColours& colours);

} // namespace pw
