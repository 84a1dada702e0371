/*
 * Describes a decoded image as ARGB words for the screen pipeline, converting only images that are
 * neither ARGB32 nor RGB32.
 */
#include "screenimagefile.h"

namespace pw {

SourceImage ArgbSource(const QImage& image, QImage& converted)
{
    const QImage* source = &image;
    // RGB32 is ARGB32 with every alpha 0xFF already.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32) {
        // The copy goes into the caller's image so the described pixels outlive this call.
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
