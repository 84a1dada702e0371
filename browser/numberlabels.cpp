#include "numberlabels.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

constexpr int kDigits = 10;

int indexOf(std::string_view chars, char c)
{
    const std::size_t at = chars.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

} // namespace

NumberLabels::NumberLabels(const QFont& font) : m_font(font), m_metrics(font), m_raw(QRawFont::fromFont(font))
{
    if (!m_raw.isValid())
        return;
    const QString chars = QString::fromLatin1(kChars.data(), kCharCount);
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(chars);
    if (glyphs.size() != kCharCount)
        return;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    // A character without a glyph would make the text engine fall back to
    // another font; so would a kerned pair, laid side by side.
    const QFontMetricsF exact(font);
    auto usable = [&](int count) {
        for (int a = 0; a < count; ++a) {
            if (glyphs[a] == 0)
                return false;
            for (int b = 0; b < count; ++b) {
                const QString pair = QString(chars[a]) + chars[b];
                if (std::abs(exact.horizontalAdvance(pair) - (advances[a].x() + advances[b].x())) > 0.01)
                    return false;
            }
        }
        return true;
    };
    for (int c = 0; c < kCharCount; ++c) {
        m_glyphs[c] = glyphs[c];
        m_advances[c] = advances[c].x();
    }
    m_digitsFromGlyphs = usable(kDigits);
    m_allFromGlyphs = m_digitsFromGlyphs && usable(kCharCount);
}

std::string_view NumberLabels::decimal(std::int64_t n, std::array<char, 20>& buffer)
{
    std::uint64_t v = n < 0 ? 0 : std::uint64_t(n);
    int count = 0;
    do {
        buffer[count++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::reverse(buffer.begin(), buffer.begin() + count);
    return {buffer.data(), std::size_t(count)};
}

bool NumberLabels::fromGlyphs(std::string_view text) const
{
    if (m_allFromGlyphs)
        return std::all_of(text.begin(), text.end(), [](char c) { return indexOf(kChars, c) >= 0; });
    return m_digitsFromGlyphs && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int NumberLabels::width(std::int64_t n) const
{
    std::array<char, 20> buffer{};
    return width(decimal(n, buffer));
}

void NumberLabels::draw(QPainter& painter, int x, int baseline, std::int64_t n) const
{
    std::array<char, 20> buffer{};
    draw(painter, x, baseline, decimal(n, buffer));
}

int NumberLabels::width(std::string_view text) const
{
    if (!fromGlyphs(text))
        return m_metrics.horizontalAdvance(QString::fromLatin1(text.data(), qsizetype(text.size())));
    qreal total = 0;
    for (const char c : text)
        total += m_advances[indexOf(kChars, c)];
    return qRound(total);
}

void NumberLabels::draw(QPainter& painter, int x, int baseline, std::string_view text) const
{
    if (!fromGlyphs(text)) {
        painter.setFont(m_font);
        painter.drawText(x, baseline, QString::fromLatin1(text.data(), qsizetype(text.size())));
        return;
    }
    const auto count = qsizetype(text.size());
    QList<quint32> glyphs(count);
    QList<QPointF> positions(count);
    qreal advance = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int c = indexOf(kChars, text[std::size_t(i)]);
        glyphs[i] = m_glyphs[c];
        positions[i] = QPointF(advance, 0);
        advance += m_advances[c];
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), run);
}

} // namespace pw
