#pragma once

#include <QByteArray>
#include <QImage>

namespace pw::fixtures {

/// The bytes of image as a PNG file; fails the test (via qFatal) when it cannot
/// be encoded.
QByteArray png(const QImage& image);

} // namespace pw::fixtures
