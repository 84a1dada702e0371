/*
 * Turns a drag of tiles into the ASCII text a QMimeData carries, and back again, rejecting any
 * text that does not read as a width followed by tile numbers.
 */
#include "tiledrag.h"

#include <QList>
#include <QMimeData>

namespace pw {

namespace {

// More numbers than the largest bank holds cannot come from us.
constexpr qsizetype kMostTiles = 1 << 20;

} // namespace

QByteArray EncodeTileDrag(const TileDrag& drag)
{
    // Width 2 with tiles 5 and 6 gives "2 5 6".
    QByteArray bytes = QByteArray::number(drag.width);
    for (std::int32_t tile : drag.tiles)
        bytes += ' ' + QByteArray::number(tile);
    return bytes;
}

std::optional<TileDrag> DecodeTileDrag(const QByteArray& bytes)
{
    // simplified() trims the ends and collapses runs of whitespace to one space, so split gives
    // one word per number.
    const QList<QByteArray> words = bytes.simplified().split(' ');
    if (words.size() < 2 || words.size() > kMostTiles + 1)
        return std::nullopt;
    TileDrag drag;
    bool ok = false;
    drag.width = words[0].toInt(&ok);
    if (!ok || drag.width < 1)
        return std::nullopt;
    drag.tiles.reserve(std::size_t(words.size() - 1));
    for (qsizetype i = 1; i < words.size(); ++i) {
        const int tile = words[i].toInt(&ok);
        // One word that does not read rejects the whole drag rather than dropping that tile.
        if (!ok || tile < 1)
            return std::nullopt;
        drag.tiles.push_back(tile);
    }
    return drag;
}

std::optional<TileDrag> DecodeTileDrag(const QMimeData* data)
{
    const QString type = QString::fromLatin1(kTileDragMimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return DecodeTileDrag(data->data(type));
}

QMimeData* TileDragData(const TileDrag& drag)
{
    // The caller owns the new object until it hands it to a QDrag, which takes it over.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTileDragMimeType), EncodeTileDrag(drag));
    return data;
}

} // namespace pw
