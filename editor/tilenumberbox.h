#pragma once

#include "numbers.h"

#include <QRegularExpression>
#include <QSpinBox>

namespace pw {

/// A spin box for a tile number or a count of tiles that takes what the user
/// types in either form (decimal, or hexadecimal after $ or 0x) and shows its
/// value in the style the picker labels tiles with. A tile number follows the
/// one rule: decimal from 1, hexadecimal from $00.
class TileNumberBox : public QSpinBox {
    Q_OBJECT
public:
    enum class Kind { Tile, Count };
    TileNumberBox(Kind kind, NumberStyle style, QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    /// The value text stands for; nullopt when it stands for none.
    std::optional<std::int64_t> parse(const QString& text) const;

    Kind m_kind;
    NumberStyle m_style;
};

} // namespace pw
