#include "sheetimagefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace pw {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
// Far above the largest sheet (16 MiB of tiles is 64 Mi pixels), so only a
// file that cannot be a sheet is refused without a look.
constexpr qint64 kMaxImageFileBytes = qint64(512) << 20;
// The decoder's own limit on the memory of one image, in MiB: large enough for
// a 32-bit image of every tile the largest file can hold.
constexpr int kImageAllocationLimitMiB = 1024;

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

Status EncodeSheetPng(const PixelPicture& picture, const DisplayColours& colours, QByteArray& png,
                      const std::optional<SheetRecord>& record)
{
    png.clear();
    QImage image = SheetImage(picture, colours);
    if (image.isNull())
        return Status::failure("there are no tiles to write.");
    if (record)
        image.setText(QString::fromLatin1(kSheetRecordKey), QString::fromStdString(FormatSheetRecord(*record)));
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return Status::failure("could not make the PNG image: " + text(writer.errorString()));
    return Status::success();
}

namespace {

bool isIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
           || image.format() == QImage::Format_MonoLSB;
}

/// The pixels of image as core reads them: one index a byte for indexed
/// images, ARGB words for all others. Where the image is in another format,
/// converted is the copy described.
SourceImage describe(const QImage& image, QImage& converted)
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
    return MapImageToValues(describe(image, converted), colours);
}

Status DecodeImage(const QByteArray& bytes, QImage& image)
{
    image = QImage();
    if (bytes.isEmpty())
        return Status::failure("the file is empty.");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kImageAllocationLimitMiB);
    if (!reader.read(&image)) {
        if (reader.error() == QImageReader::UnsupportedFormatError)
            return Status::failure("it is not an image in a format Pixelwren can read.");
        return Status::failure("the image could not be read: " + text(reader.errorString()) + ".");
    }
    return Status::success();
}

std::optional<SheetRecord> ReadSheetRecord(const QImage& image)
{
    const QString text = image.text(QString::fromLatin1(kSheetRecordKey));
    if (text.isEmpty())
        return std::nullopt;
    return FittingRecord(ParseSheetRecord(text.toStdString()), image.width(), image.height());
}

Status SheetTilesFromImage(const QImage& image, SheetOrder order, const DisplayColours& colours, SheetTiles& tiles)
{
    if (Status status = CheckSheetSize(image.width(), image.height(), order); !status)
        return status;
    SheetTiles result;
    if (isIndexed(image)) {
        // Straight from the indices to the tiles: no picture of values between.
        QImage converted;
        if (Status status = IndexedSheetToTiles(describe(image, converted), IndexedImageValues(), order, result.bytes,
                                                result.approximated);
            !status)
            return status;
    } else {
        const MapResult mapped = ImageValues(image, colours);
        if (Status status = SheetToTiles(mapped.picture, order, result.bytes); !status)
            return status;
        result.approximated = mapped.approximated;
    }
    result.record = ReadSheetRecord(image);
    // The cells after the recorded tiles are padding: they are no tiles of the file.
    if (result.record)
        result.bytes.resize(std::size_t(result.record->count) * kTileBytes);
    tiles = std::move(result);
    return Status::success();
}

Status DecodeSheetTiles(const QByteArray& fileBytes, SheetOrder order, const DisplayColours& colours, SheetTiles& tiles)
{
    QImage image;
    if (Status status = DecodeImage(fileBytes, image); !status)
        return status;
    return SheetTilesFromImage(image, order, colours, tiles);
}

Status ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file;
    const bool opened = path == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                    : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return Status::failure("could not open it: " + text(file.errorString()) + ".");
    if (file.size() > kMaxImageFileBytes)
        return Status::failure("it is far larger than any image of tiles can be.");
    // In pieces until the end: standard input may be a pipe, whose size is unknown.
    constexpr qint64 kPiece = 1 << 20;
    bytes.clear();
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            return Status::failure("could not read it: " + text(file.errorString()) + ".");
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > kMaxImageFileBytes)
            return Status::failure("it is far larger than any image of tiles can be.");
    }
    return Status::success();
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (path == QStringLiteral("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return Status::failure("could not write to standard output: " + text(out.errorString()) + ".");
        return Status::success();
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return Status::failure("could not create it: " + text(out.errorString()) + ".");
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return Status::failure("could not write it: " + text(out.errorString()) + ".");
    }
    if (!out.commit())
        return Status::failure("could not finish it: " + text(out.errorString()) + ".");
    return Status::success();
}

} // namespace pw
