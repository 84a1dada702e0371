/*
 * Shows the master palette as a grid of cells labelled with their numbers in hex and lets the user
 * pick one by mouse or keyboard, or pick a colour of their own. NesColorGrid draws each cell in
 * its palette colour, frames the number passed in as current, and draws a dotted keyboard cursor
 * while it has focus. It emits chosen when a left button is released over a cell, or on Enter or
 * Space at the cursor. NesColorDialog records that number as its choice and accepts. Other Color…
 * opens a free colour chooser and accepts with that colour, while Cancel rejects and leaves the
 * choice as it was.
 */
#include "nescolordialog.h"

#include "fonts.h"
#include "tiledocument.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pw {

namespace {

constexpr int kLabelPoints = 10;
constexpr int kMarkWidth = 3;

// Two hex digits, zero-padded and upper-cased after the fact: 10 gives "$0a", then "$0A".
QString numberText(int number)
{
    return QStringLiteral("$%1").arg(number, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// m_cursor is clamped so the keyboard always starts on a real cell, but m_current is kept as
// given, so an out-of-range current draws no frame.
NesColorGrid::NesColorGrid(const MasterPalette& palette, int current, QWidget* parent)
    : QWidget(parent), m_palette(palette), m_current(current), m_cursor(std::clamp(current, 0, kNesColourCount - 1))
{
    setObjectName(QStringLiteral("NesColorGrid"));
    setFocusPolicy(Qt::StrongFocus);
    // Fixed at kColumns by kRows cells, which matches the arithmetic of cellRect and cellAt.
    setFixedSize(sizeHint());
    setFont(designFont(kLabelPoints));
}

QSize NesColorGrid::sizeHint() const
{
    return {kColumns * kCellWidth, kRows * kCellHeight};
}

// Cells run left to right, then top to bottom: 37 is column 37 % 16 = 5, row 37 / 16 = 2, so its
// rectangle is at (170, 52), 34 by 26.
QRect NesColorGrid::cellRect(int number)
{
    return {(number % kColumns) * kCellWidth, (number / kColumns) * kCellHeight, kCellWidth, kCellHeight};
}

int NesColorGrid::cellAt(const QPoint& point)
{
    // Points outside the grid give -1 before the division, since truncation toward zero would
    // otherwise map small negative coordinates onto row or column 0.
    if (point.x() < 0 || point.y() < 0 || point.x() >= kColumns * kCellWidth || point.y() >= kRows * kCellHeight)
        return -1;
    return point.y() / kCellHeight * kColumns + point.x() / kCellWidth;
}

void NesColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int number = 0; number < kNesColourCount; ++number)
        paintCell(painter, number);
}

void NesColorGrid::paintCell(QPainter& painter, int number) const
{
    const QRect cell = cellRect(number);
    const Rgb rgb = m_palette[number];
    // The label, the frame and the cursor all use one colour that contrasts with the cell, so they
    // show on both dark and light cells.
    const QColor mark = ScreenColor(ContrastingColour(rgb));
    painter.fillRect(cell, ScreenColor(rgb));
    painter.setPen(mark);
    painter.drawText(cell, Qt::AlignCenter, numberText(number));
    if (number == m_current) {
        // A thick frame in the colour the label uses, which shows on the cell's own colour.
        painter.setPen(QPen(mark, kMarkWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The 3-pixel pen is centred on the rectangle's edge, so insetting by kMarkWidth / 2 + 1 =
        // 2 keeps the whole frame inside the cell.
        painter.drawRect(
            cell.adjusted(kMarkWidth / 2 + 1, kMarkWidth / 2 + 1, -kMarkWidth / 2 - 1, -kMarkWidth / 2 - 1));
    }
    if (number == m_cursor && hasFocus()) {
        painter.setPen(QPen(mark, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Inset past the frame, so the focus cursor and the current mark can both show on one
        // cell.
        painter.drawRect(cell.adjusted(kMarkWidth + 2, kMarkWidth + 2, -kMarkWidth - 3, -kMarkWidth - 3));
    }
}

void NesColorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // On release, as buttons do, so that a press dragged off the grid chooses nothing.
    const int number = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && number >= 0)
        emit chosen(number);
}

void NesColorGrid::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -kColumns; break;
    case Qt::Key_Down: step = kColumns; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit chosen(m_cursor); return;
    // Other keys go to QWidget, so the dialog still gets keys such as Escape.
    default: QWidget::keyPressEvent(event); return;
    }
    const int next = m_cursor + step;
    // Moves that would leave the grid are dropped rather than wrapped. Left from 16 still reaches
    // 15 at the end of the row above, but Up from row 0 does nothing.
    if (next >= 0 && next < kNesColourCount) {
        m_cursor = next;
        update();
    }
}

NesColorDialog::NesColorDialog(const QString& title, const MasterPalette& palette, int current, QWidget* parent)
    : QDialog(parent), m_grid(new NesColorGrid(palette, current, this)),
      m_currentRgb(palette[std::clamp(current, 0, kNesColourCount - 1)]), m_current(current)
{
    setObjectName(QStringLiteral("NesColorDialog"));
    setWindowTitle(title);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_other = buttons->addButton(tr("Other Color…"), QDialogButtonBox::ActionRole);
    m_other->setObjectName(QStringLiteral("OtherColor"));
    m_other->setToolTip(tr("Shows %1 in a color of your own").arg(numberText(current)));
    // Keeps the Other Color… button from becoming the dialog's default, so Enter reaches the grid
    // and picks the cursor's cell.
    m_other->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_grid, &NesColorGrid::chosen, this, &NesColorDialog::chooseNumber);
    connect(m_other, &QPushButton::clicked, this, &NesColorDialog::chooseOther);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_grid->setFocus();
}

void NesColorDialog::chooseNumber(int number)
{
    m_choice = NesColorChoice::ofNumber(number);
    accept();
}

void NesColorDialog::chooseOther()
{
    // A cancelled free chooser comes back here, where the user may still pick a number.
    const auto color = dialogs().chooseColor(this, tr("Select a color for %1").arg(numberText(m_current)),
                                             ScreenColor(m_currentRgb));
    if (!color)
        return;
    m_choice = NesColorChoice::ofOther(*color);
    accept();
}

} // namespace pw
