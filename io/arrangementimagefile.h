// Pictures of arrangements: the indexed PNG an arrangement is exported as, and
// a decoded picture read back into its tiles.
#pragma once

#include "arrangementimage.h"
#include "nespalette.h"
#include "status.h"

#include <QByteArray>
#include <QImage>

namespace pw {

/// The screen colours of the eight sets under the master palette, as 0xRRGGBB.
SetDisplayColours SetDisplayColoursOf(const PaletteSets& sets, const MasterPalette& master);

/// The arrangement's picture as an indexed image: index s * 4 + v shows value
/// v in set s, and the last index, transparent, the empty cells.
QImage ArrangementImage(const ArrangementPicture& picture, const SetDisplayColours& colours);

/// The PNG file of the arrangement's picture.
Status EncodeArrangementPng(const ArrangementPicture& picture, const SetDisplayColours& colours, QByteArray& png);

/// Reads a decoded picture into the tiles of the arrangement: an indexed
/// picture keeps its indices, any other is read by colour.
ArrangementImport ImportArrangementImage(const Arrangement& arrangement, const QImage& image,
                                         const SetDisplayColours& colours, const TileBank& bank);

} // namespace pw
