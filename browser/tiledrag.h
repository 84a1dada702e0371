#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

class QMimeData;

namespace pw {

/// The type of a drag of tiles out of the picker: the tile numbers (from 1)
/// row by row, and how many make a row. Another window of the program (an
/// arrangement) accepts a drop of this type and lays the tiles out as a
/// rectangle of that width; a set of tiles comes as one row.
inline constexpr char kTileDragMimeType[] = "application/x-pixelwren-tile-numbers";

struct TileDrag {
    std::vector<std::int32_t> tiles;
    int width = 1;
    bool operator==(const TileDrag&) const = default;
};

/// The drag's bytes: "width" then the numbers, separated by spaces, in ASCII.
QByteArray EncodeTileDrag(const TileDrag& drag);
/// The drag a drop carries, or nothing when the data lacks the type or does
/// not read (no tiles, a width below 1, a number below 1).
std::optional<TileDrag> DecodeTileDrag(const QByteArray& bytes);
std::optional<TileDrag> DecodeTileDrag(const QMimeData* data);
/// Mime data of the drag, to give to a QDrag.
QMimeData* TileDragData(const TileDrag& drag);

} // namespace pw
