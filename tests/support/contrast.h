#pragma once

// How far apart two colours look, the ruler the colour tests hold the drawn
// marks and labels to. Kept apart from core's own choice of black or white so
// that a fault there cannot hide itself (header only: the core tests link it too).
#include "nespalette.h"

#include <algorithm>
#include <cmath>

namespace pw::contrast {

/// The WCAG relative luminance: sRGB made linear, weighted by the eye's response.
inline double relativeLuminance(Rgb colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

/// The WCAG contrast ratio of two colours: 1 for the same luminance, 21 for black on white.
inline double ratio(Rgb a, Rgb b)
{
    constexpr double kFlare = 0.05;
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

} // namespace pw::contrast
