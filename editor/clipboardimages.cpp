#include "clipboardimages.h"

#include "picturetext.h"
#include "sheetimagefile.h"

#include <QMimeData>

#include <string_view>

namespace pw {

namespace {

// Other programs may set the digits out in lines or groups; what counts as a
// blank between them is a question of Unicode, which Qt answers.
std::optional<PixelPicture> fromPlainText(QString text, int side)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return ParsePictureText(text.toStdString(), side, DigitReading::Exact);
}

std::optional<PixelPicture> fromImage(const QImage& image, int side, const DisplayColours& colours)
{
    if (image.width() < side || image.height() < side)
        return std::nullopt;
    const MapResult mapped = ImageValues(image.copy(0, 0, side, side), colours);
    if (mapped.picture.width != side || mapped.picture.height != side)
        return std::nullopt;
    return mapped.picture;
}

} // namespace

QMimeData* PictureMimeData(const PixelPicture& picture, const char* privateType, const DisplayColours& colours)
{
    const std::string digits = FormatPictureText(picture);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(privateType), QByteArray::fromStdString(digits));
    data->setText(QString::fromStdString(digits));
    // A copy: the sheet image shares the picture's memory, which goes away.
    data->setImageData(SheetImage(picture, colours).copy());
    return data;
}

std::optional<PixelPicture> PictureFromMimeData(const QMimeData* data, const char* privateType, int side,
                                                const DisplayColours& colours)
{
    if (!data)
        return std::nullopt;
    const QString type = QString::fromLatin1(privateType);
    if (data->hasFormat(type)) {
        const QByteArray own = data->data(type);
        return ParsePictureText(std::string_view(own.constData(), std::size_t(own.size())), side,
                                DigitReading::Lenient);
    }
    if (data->hasImage())
        return fromImage(qvariant_cast<QImage>(data->imageData()), side, colours);
    if (data->hasText())
        return fromPlainText(data->text(), side);
    return std::nullopt;
}

} // namespace pw
