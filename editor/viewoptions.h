#pragma once

#include "numbers.h"

#include <QObject>

namespace pw {

/// How the views show the tiles, the same for every window: the tile numbers'
/// style and whether the browser pairs tiles as 8x16 sprites.
class ViewOptions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    NumberStyle numberStyle() const { return m_numberStyle; }
    /// Shows tile numbers in style from now on.
    void setNumberStyle(NumberStyle style)
    {
        if (style == m_numberStyle)
            return;
        m_numberStyle = style;
        emit changed();
    }

    bool spritePairs() const { return m_spritePairs; }
    /// Orders the browser in 8x16 sprite pairs (even tile above odd tile) or in rows.
    void setSpritePairs(bool pairs)
    {
        if (pairs == m_spritePairs)
            return;
        m_spritePairs = pairs;
        emit changed();
    }

signals:
    void changed();

private:
    NumberStyle m_numberStyle = NumberStyle::Decimal;
    bool m_spritePairs = false;
};

} // namespace pw
