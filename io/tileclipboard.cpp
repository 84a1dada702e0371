/*
 * Moves tiles between the clipboard and the editor. A copy puts the same tiles in twice: as a PNG
 * sheet for other programs and in Pixelwren's own encoding. A paste prefers that encoding;
 * otherwise it decodes an image, requires whole tiles and reads them in tile order through the
 * display colours, counting the pixels that were approximated.
 */
#include "tileclipboard.h"

#include "sheetimagefile.h"

#include <QImage>
#include <QMimeData>

#include <cstring>

namespace pw {

namespace {

const QString kPngType = QStringLiteral("image/png");

// Gives nullopt when our type is absent or ParseCopiedTiles rejects its bytes, so a damaged entry
// falls back to the image.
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
Result<QImage> clipboardImage(const QMimeData& data)
{
    // Only the first listed type is decoded; if that fails, its failure is returned and other
    // types are not tried.
    QStringList types = data.formats().filter(QStringLiteral("image/"));
    if (types.removeAll(kPngType) > 0)
        types.prepend(kPngType);
    if (!types.isEmpty())
        return DecodeImage(data.data(types.front()));
    if (data.hasImage()) {
        if (QImage image = qvariant_cast<QImage>(data.imageData()); !image.isNull())
            return {Status::success(), std::move(image)};
    }
    return {Status::failure(Status::Code::ClipboardHasNoTiles)};
}

} // namespace

Result<std::unique_ptr<QMimeData>> TilesMimeData(const CopiedTiles& copied, const DisplayColours& colours)
{
    Result<std::unique_ptr<QMimeData>> result;
    const Result<QByteArray> png = EncodeSheetPng(CopiedTilesPicture(copied), colours);
    // A failed encoding, such as an empty picture, fails the whole copy, so no clipboard data is
    // made.
    if (result.status = png.status; !result)
        return result;
    const std::vector<std::uint8_t> bytes = EncodeCopiedTiles(copied);
    result.value = std::make_unique<QMimeData>();
    result.value->setData(kPngType, png.value);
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
    const Result<QImage> pasted = clipboardImage(*data);
    if (result.status = pasted.status; !result)
        return result;
    const QImage& image = pasted.value;
    // A zero-sized image, or one that ends part-way through a tile, is refused before any tiles
    // are read, and its size goes with the failure.
    if (image.width() <= 0 || image.height() <= 0 || image.width() % kTileSide != 0
        || image.height() % kTileSide != 0) {
        result.status = Status::failure(Status::Code::ClipboardImageNotWholeTiles, {image.width(), image.height()});
        return result;
    }
    const Result<SheetTiles> read = SheetTilesFromImage(image, SheetOrder::Tiles8x8, colours);
    if (result.status = read.status; !result)
        return result;
    const SheetTiles& tiles = read.value;
    // A record of zero tiles leaves no bytes, which counts as no tiles on the clipboard.
    if (tiles.bytes.empty()) {
        result.status = Status::failure(Status::Code::ClipboardHasNoTiles);
        return result;
    }
    CopiedTiles& copied = result.value.copied;
    // The tile count comes from the bytes and not from the image size, so a record's shorter list
    // is kept as recorded.
    copied.width = image.width() / kTileSide;
    copied.tiles.resize(tiles.bytes.size() / kTileBytes);
    std::memcpy(copied.tiles.data(), tiles.bytes.data(), copied.tiles.size() * kTileBytes);
    result.value.approximated = tiles.approximated;
    return result;
}

} // namespace pw
