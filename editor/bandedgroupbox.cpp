#include "bandedgroupbox.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

namespace pw {

BandedGroupBox::BandedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) { }

void BandedGroupBox::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect area = event->rect();
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top)));
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
}

} // namespace pw
