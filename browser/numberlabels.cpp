#include "numberlabels.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pw {

NumberLabels::NumberLabels(const QFont& font) : m_font(font), m_metrics(font), m_raw(QRawFont::fromFont(font))
{
    if (!m_raw.isValid())
        return;
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(QStringLiteral("0123456789"));
    if (glyphs.size() != 10)
        return;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    for (int d = 0; d < 10; ++d) {
        if (glyphs[d] == 0) // no glyph: the text engine would fall back to another font
            return;
        m_glyphs[d] = glyphs[d];
        m_advances[d] = advances[d].x();
    }
    // Laying digits side by side is only right when no pair of them is kerned.
    const QFontMetricsF exact(font);
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const QString pair = QString::number(a) + QString::number(b);
            if (std::abs(exact.horizontalAdvance(pair) - (m_advances[a] + m_advances[b])) > 0.01)
                return;
        }
    m_fromGlyphs = true;
}

int NumberLabels::digits(std::int64_t n, std::array<int, 20>& out)
{
    std::uint64_t v = n < 0 ? 0 : std::uint64_t(n);
    int count = 0;
    do {
        out[count++] = int(v % 10);
        v /= 10;
    } while (v != 0);
    std::reverse(out.begin(), out.begin() + count);
    return count;
}

int NumberLabels::width(std::int64_t n) const
{
    if (!m_fromGlyphs)
        return m_metrics.horizontalAdvance(QString::number(n));
    std::array<int, 20> ds{};
    const int count = digits(n, ds);
    qreal total = 0;
    for (int i = 0; i < count; ++i)
        total += m_advances[ds[i]];
    return qRound(total);
}

void NumberLabels::draw(QPainter& painter, int x, int baseline, std::int64_t n) const
{
    if (!m_fromGlyphs) {
        painter.setFont(m_font);
        painter.drawText(x, baseline, QString::number(n));
        return;
    }
    std::array<int, 20> ds{};
    const int count = digits(n, ds);
    QList<quint32> glyphs(count);
    QList<QPointF> positions(count);
    qreal advance = 0;
    for (int i = 0; i < count; ++i) {
        glyphs[i] = m_glyphs[ds[i]];
        positions[i] = QPointF(advance, 0);
        advance += m_advances[ds[i]];
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), run);
}

} // namespace pw
