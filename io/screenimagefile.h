// Pictures for the screen pipeline: a decoded image as the ARGB pixels core reads.
#pragma once

#include "sheetimage.h"

#include <QImage>

namespace pw {

/// The image's pixels as ARGB words (not premultiplied). It points into
/// converted, or into image where that is already in the form: keep both
/// alive and unchanged while it is in use.
SourceImage ArgbSource(const QImage& image, QImage& converted);

} // namespace pw
