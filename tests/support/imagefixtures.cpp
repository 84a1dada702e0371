/*
 * Encodes test images as PNG bytes in memory through a QBuffer, ending the run when encoding
 * fails.
 */
#include "imagefixtures.h"

#include <QBuffer>
#include <QtGlobal>

namespace pw::fixtures {

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        qFatal("cannot encode a fixture image");
    return bytes;
}

} // namespace pw::fixtures
