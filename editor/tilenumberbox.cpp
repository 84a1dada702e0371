#include "tilenumberbox.h"

namespace pw {

TileNumberBox::TileNumberBox(Kind kind, NumberStyle style, QWidget* parent)
    : QSpinBox(parent), m_kind(kind), m_style(style)
{
    // Typing "$" must not be taken for the start of a prefix the box adds itself.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

std::optional<std::int64_t> TileNumberBox::parse(const QString& text) const
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    return m_kind == Kind::Tile ? ParseTileNumber(view) : ParseNumber(view);
}

QString TileNumberBox::textFromValue(int value) const
{
    if (m_style == NumberStyle::Decimal)
        return QString::number(value);
    // A count in hexadecimal is a plain number; a tile counts from $00.
    return QString::fromStdString(m_kind == Kind::Tile ? FormatTileNumber(value, NumberStyle::Hex)
                                                       : FormatOffset(value));
}

int TileNumberBox::valueFromText(const QString& text) const
{
    return int(parse(text).value_or(value()));
}

QValidator::State TileNumberBox::validate(QString& text, int&) const
{
    const QString typed = text.trimmed();
    if (const std::optional<std::int64_t> n = parse(typed))
        return *n >= minimum() && *n <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    // A prefix alone, or a beginning that more digits can make good.
    static const QRegularExpression beginning(QStringLiteral("^(\\$|0[xX]?)?[0-9a-fA-F]*$"));
    return beginning.match(typed).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace pw
