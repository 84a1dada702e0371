#include "screenimagefile.h"

namespace pw {

SourceImage ArgbSource(const QImage& image, QImage& converted)
{
    const QImage* source = &image;
    if (image.format() != QImage::Format_ARGB32) {
        converted = image.convertToFormat(QImage::Format_ARGB32);
        source = &converted;
    }
    SourceImage description;
    description.kind = SourceImage::Kind::Argb;
    description.width = source->width();
    description.height = source->height();
    description.pixels = source->constBits();
    description.bytesPerLine = std::size_t(source->bytesPerLine());
    return description;
}

} // namespace pw
