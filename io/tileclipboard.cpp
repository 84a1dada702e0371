#include "tileclipboard.h"

#include "sheetimagefile.h"

#include <QImage>
#include <QMimeData>

#include <cstring>

namespace pw {

namespace {

const QString kPngType = QStringLiteral("image/png");

std::optional<CopiedTiles> ourTiles(const QMimeData& data)
{
    const QString type = QString::fromLatin1(kTilesMimeType);
    if (!data.hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = data.data(type);
    return ParseCopiedTiles(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

/// The picture another program put: the bytes of an image file when there are
/// any (a PNG first, whose indices are then read as they are), else the image
/// the platform decoded.
Status clipboardImage(const QMimeData& data, QImage& image)
{
    QStringList types = data.formats().filter(QStringLiteral("image/"));
    if (types.removeAll(kPngType) > 0)
        types.prepend(kPngType);
    if (!types.isEmpty())
        return DecodeImage(data.data(types.front()), image);
    if (data.hasImage()) {
        image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return Status::success();
    }
    return Status::failure(Status::Code::ClipboardHasNoTiles);
}

} // namespace

Result<std::unique_ptr<QMimeData>> TilesMimeData(const CopiedTiles& copied, const DisplayColours& colours)
{
    Result<std::unique_ptr<QMimeData>> result;
    QByteArray png;
    result.status = EncodeSheetPng(CopiedTilesPicture(copied), colours, png);
    if (!result)
        return result;
    const std::vector<std::uint8_t> bytes = EncodeCopiedTiles(copied);
    result.value = std::make_unique<QMimeData>();
    result.value->setData(kPngType, png);
    result.value->setData(QString::fromLatin1(kTilesMimeType),
                          QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return result;
}

Result<PastedTiles> TilesFromMimeData(const QMimeData* data, const DisplayColours& colours)
{
    Result<PastedTiles> result;
    if (!data) {
        result.status = Status::failure(Status::Code::ClipboardHasNoTiles);
        return result;
    }
    if (std::optional<CopiedTiles> ours = ourTiles(*data)) {
        result.value.copied = std::move(*ours);
        return result;
    }
    QImage image;
    if (result.status = clipboardImage(*data, image); !result)
        return result;
    if (image.width() <= 0 || image.height() <= 0 || image.width() % kTileSide != 0
        || image.height() % kTileSide != 0) {
        result.status = Status::failure(Status::Code::ClipboardImageNotWholeTiles, {image.width(), image.height()});
        return result;
    }
    SheetTiles tiles;
    if (result.status = SheetTilesFromImage(image, SheetOrder::Tiles8x8, colours, tiles); !result)
        return result;
    if (tiles.bytes.empty()) {
        result.status = Status::failure(Status::Code::ClipboardHasNoTiles);
        return result;
    }
    CopiedTiles& copied = result.value.copied;
    copied.width = image.width() / kTileSide;
    copied.tiles.resize(tiles.bytes.size() / kTileBytes);
    std::memcpy(copied.tiles.data(), tiles.bytes.data(), copied.tiles.size() * kTileBytes);
    result.value.approximated = tiles.approximated;
    return result;
}

} // namespace pw
