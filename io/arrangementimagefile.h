// An arrangement as a PNG file and back.
#pragma once

#include "arrangementimage.h"
#include "nespalette.h"
#include "status.h"

#include <QByteArray>
#include <QImage>

namespace pw {

/// The screen colours of the eight sets under the master palette, as 0xRRGGBB.
SetDisplayColours SetDisplayColoursOf(const PaletteSets& sets, const MasterPalette& master);

/// The arrangement as the bytes of an indexed PNG file: index s * 4 + v is
/// value v in set s, in that set's colours; empty cells are transparent.
Result<QByteArray> EncodeArrangementPng(const Arrangement& arrangement, const TileBank& bank,
                                        const SetDisplayColours& colours);
/// Reads image into the tiles the arrangement's cells show (see ImportArrangementPicture).
Result<ArrangementImport> ImportArrangementImage(const Arrangement& arrangement, const QImage& image,
                                                 const SetDisplayColours& colours, const TileBank& bank);

} // namespace pw
