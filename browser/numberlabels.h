#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include <array>
#include <cstdint>

class QPainter;

namespace pw {

/// Measures and draws whole numbers in one font. The browser draws hundreds of
/// them per paint; shaping each as text costs more than all the tile pictures,
/// so the ten digit glyphs are looked up once and numbers are laid out from
/// them. A font whose digits are missing or kerned gets ordinary text drawing.
class NumberLabels {
public:
    explicit NumberLabels(const QFont& font);

    /// Width of n in decimal, in whole pixels, as QFontMetrics::horizontalAdvance gives it.
    int width(std::int64_t n) const;
    /// Draws n in decimal with the left end of its baseline at (x, baseline),
    /// in the painter's pen.
    void draw(QPainter& painter, int x, int baseline, std::int64_t n) const;

private:
    /// The decimal digits of n, most significant first; returns how many.
    static int digits(std::int64_t n, std::array<int, 20>& out);

    QFont m_font;
    QFontMetrics m_metrics;
    QRawFont m_raw;
    std::array<quint32, 10> m_glyphs{};
    std::array<qreal, 10> m_advances{};
    bool m_fromGlyphs = false;
};

} // namespace pw
