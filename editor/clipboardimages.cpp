#include "clipboardimages.h"

#include "sheetimagefile.h"

#include <QMimeData>

#include <string_view>

namespace pw {

namespace {

constexpr char kFirstDigit = '0';
constexpr int kValues = 4;
constexpr int kLastDigit = '9';

std::string pictureDigits(const PixelPicture& picture)
{
    std::string digits(picture.values.size(), kFirstDigit);
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = char(kFirstDigit + (picture.values[i] & (kValues - 1)));
    return digits;
}

// Our own item, read as leniently as tile text always was: missing characters
// and non-digits are 0, anything after the last pixel is ignored, and a digit
// that is no pixel value refuses the whole item.
std::optional<PixelPicture> fromPrivateDigits(std::string_view text, int side)
{
    PixelPicture picture(side, side);
    for (std::size_t i = 0; i < picture.values.size() && i < text.size(); ++i) {
        const char c = text[i];
        if (c < kFirstDigit || c > kLastDigit)
            continue;
        if (c - kFirstDigit >= kValues)
            return std::nullopt;
        picture.values[i] = std::uint8_t(c - kFirstDigit);
    }
    return picture;
}

// Text from anywhere else must be exactly the digits, so that a stray sentence
// on the clipboard never lands in a box.
std::optional<PixelPicture> fromPlainDigits(const QString& text, int side)
{
    PixelPicture picture(side, side);
    std::size_t next = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c < QLatin1Char(kFirstDigit) || c >= QLatin1Char(char(kFirstDigit + kValues))
            || next == picture.values.size())
            return std::nullopt;
        picture.values[next++] = std::uint8_t(c.unicode() - kFirstDigit);
    }
    if (next != picture.values.size())
        return std::nullopt;
    return picture;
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
    const std::string digits = pictureDigits(picture);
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
    if (data->hasFormat(type))
        return fromPrivateDigits(data->data(type).toStdString(), side);
    if (data->hasImage())
        return fromImage(qvariant_cast<QImage>(data->imageData()), side, colours);
    if (data->hasText())
        return fromPlainDigits(data->text(), side);
    return std::nullopt;
}

} // namespace pw
