#pragma once

#include "numbers.h"
#include "viewstate.h"

#include <QObject>

namespace pw {

/// How the views show the tiles, the same for every window: the tile numbers'
/// style, whether the browser pairs tiles as 8x16 sprites, and the
/// browser's columns and zoom.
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

    /// The picker's columns: 8, 16 or 32; anything else is ignored.
    int pickerColumns() const { return m_pickerColumns; }
    void setPickerColumns(int columns)
    {
        if (columns == m_pickerColumns || !IsPickerColumns(columns))
            return;
        m_pickerColumns = columns;
        emit changed();
    }

    /// How many times the picker scales its tile pictures: 1 to 4.
    int pickerZoom() const { return m_pickerZoom; }
    void setPickerZoom(int zoom)
    {
        if (zoom == m_pickerZoom || !IsPickerZoom(zoom))
            return;
        m_pickerZoom = zoom;
        emit changed();
    }

signals:
    void changed();

private:
    NumberStyle m_numberStyle = NumberStyle::Decimal;
    bool m_spritePairs = false;
    int m_pickerColumns = kDefaultPickerColumns;
    int m_pickerZoom = kDefaultPickerZoom;
};

} // namespace pw
