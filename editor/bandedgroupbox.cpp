#include "bandedgroupbox.h"

#include <QPaintEvent>
#include <QRegion>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

namespace pw {

BandedGroupBox::BandedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) { }

std::vector<QRect> BandedGroupBox::bands(const QRegion& region)
{
    std::vector<QRect> bands;
    const QRect bounds = region.boundingRect();
    int top = 0;
    int spans = 0;
    bool open = false;
    // A region's rectangles come row band by row band, left to right, and
    // the rectangles of one row band share their top and bottom.
    const auto end = region.end();
    for (auto it = region.begin(); it != end;) {
        const int rowTop = it->top();
        const int rowBottom = it->bottom();
        int pieces = 0;
        for (; it != end && it->top() == rowTop; ++it)
            ++pieces;
        for (int row = rowTop; row <= rowBottom;) {
            if (!open) {
                top = row;
                spans = 0;
                open = true;
            }
            int fit = (kBandSpans - spans) / pieces;
            // A row cut into more pieces than a band holds still needs a band.
            if (fit == 0 && spans == 0)
                fit = 1;
            const int rows = std::min(rowBottom + 1 - row, fit);
            if (rows == 0) {
                bands.emplace_back(QPoint(bounds.left(), top), QPoint(bounds.right(), row - 1));
                open = false;
                continue;
            }
            spans += rows * pieces;
            row += rows;
        }
    }
    if (open)
        bands.emplace_back(QPoint(bounds.left(), top), QPoint(bounds.right(), bounds.bottom()));
    return bands;
}

void BandedGroupBox::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const std::vector<QRect> bands = BandedGroupBox::bands(event->region());
    if (bands.size() == 1) {
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        return;
    }
    const QStyle* style = this->style();
    // Below the title and the check box, drawing the whole control shows only
    // its frame: those bands draw the frame alone, as the control would, and
    // skip working out the title's place again each time.
    QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    if (option.subControls & QStyle::SC_GroupBoxCheckBox)
        title |= style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.features = option.features;
    frame.lineWidth = option.lineWidth;
    frame.midLineWidth = option.midLineWidth;
    frame.rect = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const bool framed = option.subControls & QStyle::SC_GroupBoxFrame;
    for (const QRect& band : bands) {
        painter.setClipRect(band);
        if (band.top() <= title.bottom())
            painter.drawComplexControl(QStyle::CC_GroupBox, option);
        else if (framed)
            painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
    }
}

} // namespace pw
