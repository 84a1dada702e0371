#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <string_view>

class QPainter;

namespace pw {

/// Measures and draws tile numbers in one font. The browser draws hundreds of
/// them per paint; shaping each as text costs more than all the tile pictures,
/// so the glyphs of the digits, of "$" and of A-F are looked up once and
/// numbers are laid out from them. A font whose glyphs are missing or kerned
/// gets ordinary text drawing.
class NumberLabels {
public:
    /// When the font's glyphs are looked at: at once, or at lookAtGlyphs()
    /// (until then numbers are drawn as text, which looks and measures the
    /// same, only more slowly), so that a window can show itself first.
    enum class Glyphs { Now, Later };
    explicit NumberLabels(const QFont& font, Glyphs when = Glyphs::Now);

    /// Looks at the glyphs (once): numbers are laid out from them from now on
    /// where they can be.
    void lookAtGlyphs();
    bool glyphsLookedAt() const { return m_lookedAt; }

    /// Width of n in decimal, in whole pixels, as QFontMetrics::horizontalAdvance gives it.
    int width(std::int64_t n) const;
    /// Draws n in decimal with the left end of its baseline at (x, baseline),
    /// in the painter's pen.
    void draw(QPainter& painter, int x, int baseline, std::int64_t n) const;

    /// Width of a number's text ("18", "$11"), as width(n) measures.
    int width(std::string_view text) const;
    /// Draws a number's text as draw(n) draws n.
    void draw(QPainter& painter, int x, int baseline, std::string_view text) const;

private:
    /// The characters laid out from glyphs: digits first, their index their value.
    static constexpr std::string_view kChars = "0123456789$ABCDEF";
    static constexpr int kCharCount = int(kChars.size());
    /// The digits of n in decimal, as text.
    static std::string_view decimal(std::int64_t n, std::array<char, 20>& buffer);
    /// Whether every character of text has a glyph here.
    bool fromGlyphs(std::string_view text) const;
    /// Every ordered pair of symbols side by side somewhere in one text, and
    /// lead (unless null) before each symbol.
    static QString everyPair(const QString& symbols, QChar lead);
    /// Whether the text engine lays out text as the glyphs of its characters
    /// side by side, each at the advance of the one before.
    bool laidSideBySide(const QFont& font, const QString& text) const;

    QFont m_font;
    QFontMetrics m_metrics;
    QRawFont m_raw;
    std::array<quint32, kCharCount> m_glyphs{};
    std::array<qreal, kCharCount> m_advances{};
    /// Whether the digits alone, and all the characters, lay out from glyphs.
    bool m_digitsFromGlyphs = false;
    bool m_allFromGlyphs = false;
    bool m_lookedAt = false;
};

} // namespace pw
