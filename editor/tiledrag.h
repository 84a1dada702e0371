#pragma once

#include "tiledragbytes.h"

#include <QByteArray>

#include <optional>

class QMimeData;

namespace pw {

/// The type of a drag of tiles out of the picker: the tile numbers (from 1)
/// row by row, and how many make a row. Another window of the program (an
/// arrangement) accepts a drop of this type and lays the tiles out as a
/// rectangle of that width; a set of tiles comes as one row.
inline constexpr char kTileDragMimeType[] = "application/x-pixelwren-tile-numbers";

/// The drag's bytes (see FormatTileDrag).
QByteArray EncodeTileDrag(const TileDrag& drag);
/// The drag a drop carries, or nothing when the data lacks the type or does
/// not read (see ParseTileDrag).
std::optional<TileDrag> DecodeTileDrag(const QByteArray& bytes);
std::optional<TileDrag> DecodeTileDrag(const QMimeData* data);
/// Mime data of the drag, to give to a QDrag.
QMimeData* TileDragData(const TileDrag& drag);

} // namespace pw
