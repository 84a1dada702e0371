#include "numberlabels.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

int indexOf(std::string_view chars, char c)
{
    const std::size_t at = chars.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

} // namespace

NumberLabels::NumberLabels(const QFont& font, Glyphs when) : m_font(font), m_metrics(font)
{
    if (when == Glyphs::Now)
        lookAtGlyphs();
}

void NumberLabels::lookAtGlyphs()
{
    if (m_lookedAt)
        return;
    m_lookedAt = true;
    const QFont& font = m_font;
    m_raw = QRawFont::fromFont(font);
    if (!m_raw.isValid())
        return;
    const QString chars = QString::fromLatin1(kChars.data(), kCharCount);
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(chars);
    if (glyphs.size() != kCharCount)
        return;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    for (int c = 0; c < kCharCount; ++c) {
        m_glyphs[c] = glyphs[c];
        m_advances[c] = advances[c].x();
    }
    // A character without a glyph would make the text engine fall back to
    // another font; so would a kerned pair, laid side by side. Hexadecimal
    // labels hold the digits too, so where they are laid out from glyphs the
    // digits are; only where they are not are the digits looked at alone.
    constexpr int kDigits = 10;
    auto present = [&glyphs](int count) {
        return std::all_of(glyphs.begin(), glyphs.begin() + count, [](quint32 glyph) { return glyph != 0; });
    };
    m_allFromGlyphs
        = present(kCharCount) && laidSideBySide(font, everyPair(QStringLiteral("0123456789ABCDEF"), QLatin1Char('$')));
    m_digitsFromGlyphs
        = m_allFromGlyphs
          || (present(kDigits) && laidSideBySide(font, everyPair(QStringLiteral("0123456789"), QChar())));
}

QString NumberLabels::everyPair(const QString& symbols, QChar lead)
{
    // A de Bruijn sequence of order 2: the Lyndon words of one and two
    // symbols in order ("0", "01", "02", ..., "1", "12", ...) hold every
    // ordered pair once, reading round from the end to the start, so the
    // first symbol is repeated at the end.
    QString text;
    const qsizetype count = symbols.size();
    text.reserve(count * count + 1 + 2 * count);
    for (qsizetype a = 0; a < count; ++a) {
        text.append(symbols[a]);
        for (qsizetype b = a + 1; b < count; ++b)
            text.append(symbols[a]).append(symbols[b]);
    }
    text.append(symbols[0]);
    // The lead comes before every symbol.
    if (!lead.isNull())
        for (const QChar symbol : symbols)
            text.append(lead).append(symbol);
    return text;
}

bool NumberLabels::laidSideBySide(const QFont& font, const QString& text) const
{
    // Laid out once (a layout of each pair apart took most of the browser's
    // start): the text engine must draw the characters' own glyphs, each its
    // own advance after the one before.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // More than one run is more than one font.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != text.size())
        return false;
    const QList<quint32> placed = runs.first().glyphIndexes();
    const QList<QPointF> positions = runs.first().positions();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = indexOf(kChars, char(text[i].unicode()));
        if (placed[i] != m_glyphs[c])
            return false;
        if (i + 1 < text.size() && std::abs(positions[i + 1].x() - positions[i].x() - m_advances[c]) > 0.01)
            return false;
    }
    return true;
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
