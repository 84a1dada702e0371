#pragma once

#include "sheet.h"
#include "sheetimage.h"
#include "sheetrecord.h"
#include "stream.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace pw {

/// The picture as an indexed image whose four palette entries are the colours,
/// value 0 first. It shares the picture's memory: keep the picture alive and
/// unchanged while the image is in use.
QImage SheetImage(const PixelPicture& picture, const DisplayColours& colours);

/// The bytes of a PNG file of the image; an empty image has no tiles to write.
Result<QByteArray> EncodePng(const QImage& image);

/// The bytes of an indexed PNG file of the picture in the colours; with a
/// record, a text chunk says which tiles the sheet holds.
Result<QByteArray> EncodeSheetPng(const PixelPicture& picture, const DisplayColours& colours,
                                  const std::optional<SheetRecord>& record = std::nullopt);

/// The record of an image exported by Pixelwren, when it fits the image;
/// nullopt for a sheet from another program.
std::optional<SheetRecord> ReadSheetRecord(const QImage& image);

/// The pixel values of an image of any format (see MapImageToValues): indexed
/// images by palette index, all others by colour.
MapResult ImageValues(const QImage& image, const DisplayColours& colours);

/// Decodes the bytes of an image file of any format Qt reads; the failure says
/// why (empty, not an image, damaged).
Result<QImage> DecodeImage(const QByteArray& bytes);

/// The image in the file at path, or on standard input for "-": ReadWholeFile
/// and DecodeImage, with the file's bytes let go once decoded.
Result<QImage> ReadImageFile(const QString& path);

/// What an image file gave as tiles.
struct SheetTiles {
    /// 16 bytes a tile, in the file's format, in sheet order.
    std::vector<std::uint8_t> bytes;
    /// How many pixels had none of the display colours and took the nearest.
    std::int64_t approximated = 0;
    /// Which tiles the sheet says it holds; bytes then holds just those.
    std::optional<SheetRecord> record;
};

/// Reads the tiles of a decoded image in the given order: every whole cell,
/// or, for a sheet with a record, exactly the tiles it records.
Result<SheetTiles> SheetTilesFromImage(const QImage& image, SheetOrder order, const DisplayColours& colours);

/// The whole of a file, or of standard input for "-". Files larger than any
/// sheet of tiles can be are refused before they are read.
Result<QByteArray> ReadWholeFile(const QString& path);

/// Writes bytes as the whole file at path, or to standard output for "-". A
/// file is replaced in one step once it is complete, so a failure leaves what
/// was there before. The failure is worded by messages::imageWriteProblem.
Status WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace pw
