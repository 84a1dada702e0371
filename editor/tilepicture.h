#pragma once

#include "chr.h"

#include <QColor>
#include <QImage>

#include <array>

namespace pw {

using Palette = std::array<QColor, 4>;

/// Renders 64 pixel values (indexed [y * 8 + x]) as an (8 * scale)-pixel square
/// picture, each pixel a solid scale x scale square of its display colour.
/// A scale below 1 gives a null image.
QImage RenderTile(const std::int32_t* pixels, const Palette& colors, int scale);

} // namespace pw
