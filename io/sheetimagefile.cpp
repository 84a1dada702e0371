#include "sheetimagefile.h"

#include "fileaccess.h"
#include "layout.h"
#include "savefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>

namespace pw {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
// Far above any PNG of the largest sheet (64 Mi pixels, which compress well),
// so only a file that cannot be a sheet is refused without a look; the bytes
// are held whole, so this bounds the memory too.
constexpr qint64 kMaxImageFileBytes = qint64(128) << 20;
// An image holds at most as many tiles as the largest file: more pixels are
// refused from the header, before any memory is spent on them.
constexpr qint64 kMaxImagePixels = qint64(kMaxTiles) * kTileSide * kTileSide;
// The decoder's own limit on the memory of one image, in MiB, for formats whose
// header gives no size: a 64-bit image of the largest sheet.
constexpr int kImageAllocationLimitMiB = 512;

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

QImage SheetImage(const PixelPicture& picture, const DisplayColours& colours)
{
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    QImage image(picture.values.data(), picture.width, picture.height, picture.width, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (std::uint32_t colour : colours)
        table.append(kOpaque | colour);
    image.setColorTable(table);
    return image;
}

Result<QByteArray> EncodePng(const QImage& image)
{
    if (image.isNull())
        return {Status::failure(Status::Code::NoTilesToWrite)};
    Result<QByteArray> png;
    QBuffer buffer(&png.value);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {Status::failure(Status::Code::PngNotMade, text(writer.errorString()))};
    return png;
}

Result<QByteArray> EncodeSheetPng(const PixelPicture& picture, const DisplayColours& colours,
                                  const std::optional<SheetRecord>& record)
{
    QImage image = SheetImage(picture, colours);
    if (record && !image.isNull())
        image.setText(QString::fromLatin1(kSheetRecordKey), QString::fromStdString(FormatSheetRecord(*record)));
    return EncodePng(image);
}

namespace {

bool isIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
           || image.format() == QImage::Format_MonoLSB;
}

/// The pixels of image as core reads them: one index a byte for indexed
/// images, ARGB words for all others. Where the image is in another format,
/// converted is the copy described; table holds the indexed image's colours
/// the description points at.
SourceImage describe(const QImage& image, QImage& converted, QList<QRgb>& table)
{
    SourceImage description;
    // One byte a pixel keeps the indices as they are.
    description.kind = isIndexed(image) ? SourceImage::Kind::Indexed : SourceImage::Kind::Argb;
    const QImage::Format format
        = description.kind == SourceImage::Kind::Indexed ? QImage::Format_Indexed8 : QImage::Format_ARGB32;
    const QImage* source = &image;
    if (image.format() != format) {
        converted = image.convertToFormat(format);
        source = &converted;
    }
    table = source->colorTable();
    static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
    description.palette = table.isEmpty() ? nullptr : reinterpret_cast<const std::uint32_t*>(table.constData());
    description.paletteSize = int(table.size());
    description.width = source->width();
    description.height = source->height();
    description.pixels = source->constBits();
    description.bytesPerLine = std::size_t(source->bytesPerLine());
    return description;
}

} // namespace

MapResult ImageValues(const QImage& image, const DisplayColours& colours)
{
    QImage converted;
    QList<QRgb> table;
    return MapImageToValues(describe(image, converted, table), colours);
}

Result<QImage> DecodeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {Status::failure(Status::Code::ImageFileEmpty)};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kImageAllocationLimitMiB);
    // The header's size first: a small file can hold an image of gigabytes.
    if (const QSize size = reader.size(); size.isValid() && qint64(size.width()) * size.height() > kMaxImagePixels)
        return {Status::failure(Status::Code::ImageTooLarge, {size.width(), size.height(), kMaxImagePixels})};
    Result<QImage> decoded;
    if (!reader.read(&decoded.value)) {
        decoded.value = QImage();
        decoded.status = reader.error() == QImageReader::UnsupportedFormatError
                             ? Status::failure(Status::Code::NotAnImage)
                             : Status::failure(Status::Code::ImageNotRead, text(reader.errorString()));
    }
    return decoded;
}

Result<QImage> ReadImageFile(const QString& path)
{
    const Result<QByteArray> read = ReadWholeFile(path);
    if (!read)
        return {read.status};
    return DecodeImage(read.value);
}

std::optional<SheetRecord> ReadSheetRecord(const QImage& image)
{
    const QString text = image.text(QString::fromLatin1(kSheetRecordKey));
    if (text.isEmpty())
        return std::nullopt;
    return FittingRecord(ParseSheetRecord(text.toStdString()), image.width(), image.height());
}

Result<SheetTiles> SheetTilesFromImage(const QImage& image, SheetOrder order, const DisplayColours& colours)
{
    Result<SheetTiles> tiles;
    if (tiles.status = CheckSheetSize(image.width(), image.height(), order); !tiles)
        return tiles;
    SheetTiles& result = tiles.value;
    if (isIndexed(image)) {
        // Straight from the indices to the tiles: no picture of values between.
        QImage converted;
        QList<QRgb> table;
        const SourceImage description = describe(image, converted, table);
        Result<SheetTileBytes> read = IndexedSheetToTiles(description, IndexedImageValues(description, colours), order);
        if (!read)
            return {std::move(read.status)};
        result.bytes = std::move(read.value.bytes);
        result.approximated = read.value.approximated;
    } else {
        const MapResult mapped = ImageValues(image, colours);
        Result<std::vector<std::uint8_t>> read = SheetToTiles(mapped.picture, order);
        if (!read)
            return {std::move(read.status)};
        result.bytes = std::move(read.value);
        result.approximated = mapped.approximated;
    }
    result.record = ReadSheetRecord(image);
    // The cells after the recorded tiles are padding: they are no tiles of the file.
    if (result.record)
        result.bytes.resize(std::size_t(result.record->count) * kTileBytes);
    return tiles;
}

Result<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file;
    if (path == QStringLiteral("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return {Status::failure(Status::Code::FileNotOpened, text(file.errorString()))};
    } else if (Status opened = OpenRegularFile(path, file); !opened) {
        return {std::move(opened)};
    }
    if (path != QStringLiteral("-") && file.size() > kMaxImageFileBytes)
        return {Status::failure(Status::Code::ImageFileTooLarge, {file.size(), kMaxImageFileBytes})};
    Result<QByteArray> read;
    QByteArray& bytes = read.value;
    // In pieces until the end: standard input may be a pipe, whose size is
    // unknown and which may never end.
    constexpr qint64 kPiece = 1 << 20;
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            return {Status::failure(Status::Code::FileNotRead, text(file.errorString()))};
        if (piece.isEmpty())
            break;
        if (bytes.size() + piece.size() > kMaxImageFileBytes)
            return {Status::failure(Status::Code::ImageStreamTooLarge, {kMaxImageFileBytes})};
        bytes += piece;
    }
    return read;
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (path == QStringLiteral("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return Status::failure(Status::Code::StandardOutputNotWritten, text(out.errorString()));
        return Status::success();
    }
    RemoveSaveLeftovers(path);
    return WriteNewFile(path, [&bytes](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileWriteFailed, out.errorString());
    });
}

} // namespace pw
