/*
 * Moves the tile drag bytes in and out of QByteArray and QMimeData under kTileDragMimeType. Data
 * without that type, or data that does not parse, decodes to nothing.
 */
#include "tiledrag.h"

#include <QMimeData>

namespace pw {

QByteArray EncodeTileDrag(const TileDrag& drag)
{
    return QByteArray::fromStdString(FormatTileDrag(drag));
}

std::optional<TileDrag> DecodeTileDrag(const QByteArray& bytes)
{
    return ParseTileDrag(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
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
    // The caller owns the returned data until it is given to a QDrag.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTileDragMimeType), EncodeTileDrag(drag));
    return data;
}

} // namespace pw
