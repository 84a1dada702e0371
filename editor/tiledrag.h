// Tiles dragged out of the picker: a rectangle of tile numbers.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pw {

/// The MIME type of tiles dragged from the picker.
inline const QString kTileDragMime = QStringLiteral("application/x-pixelwren-tiles");

/// A rectangle of bank tiles (numbered from 1), row by row.
struct TileDrag {
    int width = 0;
    std::vector<std::int32_t> tiles;
    int height() const { return width > 0 ? int(tiles.size()) / width : 0; }
};

/// The drag's data: the width, then every tile number, as decimal text.
inline QByteArray EncodeTileDrag(const TileDrag& drag)
{
    QByteArray text = QByteArray::number(drag.width);
    for (std::int32_t tile : drag.tiles)
        text += ' ' + QByteArray::number(tile);
    return text;
}

/// The rectangle a drag carries; nullopt for data that is not one.
inline std::optional<TileDrag> DecodeTileDrag(const QMimeData* data)
{
    if (!data || !data->hasFormat(kTileDragMime))
        return std::nullopt;
    const QList<QByteArray> words = data->data(kTileDragMime).simplified().split(' ');
    TileDrag drag;
    bool ok = false;
    drag.width = words.value(0).toInt(&ok);
    if (!ok || drag.width <= 0 || words.size() < 2 || (words.size() - 1) % drag.width != 0)
        return std::nullopt;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const std::int32_t tile = words[i].toInt(&ok);
        if (!ok || tile < 1)
            return std::nullopt;
        drag.tiles.push_back(tile);
    }
    return drag;
}

} // namespace pw
