#include "tilepicture.h"

#include <algorithm>

namespace pw {

QImage RenderTile(const std::int32_t* pixels, const Palette& colors, int scale)
{
    if (scale < 1)
        return {};
    const int side = kTileSide * scale;
    QImage image(side, side, QImage::Format_RGB32);
    const QRgb rgb[4] = {colors[0].rgb(), colors[1].rgb(), colors[2].rgb(), colors[3].rgb()};
    // Writing scan lines directly: one row of a tile pixel is built once and
    // copied scale times, far cheaper than 64 rectangle fills through a painter.
    for (int y = 0; y < kTileSide; ++y) {
        auto* first = reinterpret_cast<QRgb*>(image.scanLine(y * scale));
        for (int x = 0; x < kTileSide; ++x) {
            const QRgb c = rgb[pixels[pixelIndex(x, y)] & 3];
            std::fill(first + x * scale, first + (x + 1) * scale, c);
        }
        for (int row = 1; row < scale; ++row)
            std::copy(first, first + side, reinterpret_cast<QRgb*>(image.scanLine(y * scale + row)));
    }
    return image;
}

} // namespace pw
