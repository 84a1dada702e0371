#include "chrpicker.h"

#include "browsergrid.h"
#include "canvas.h"
#include "droppedfile.h"
#include "fonts.h"
#include "numbers.h"
#include "tiledocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace pw {

using namespace grid;

namespace {

QFont sizedFont(int points)
{
    return designFont(points);
}

/// What a navigation key does to the grid, the same as when the scroll bar has focus.
QAbstractSlider::SliderAction scrollAction(int key)
{
    switch (key) {
    case Qt::Key_Up: return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Down: return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp: return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown: return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home: return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End: return QAbstractSlider::SliderToMaximum;
    default: return QAbstractSlider::SliderNoAction;
    }
}

} // namespace

CHRPicker::CHRPicker(TileDocument& document)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_doc(document), m_labels(sizedFont(9))
{
    setObjectName(QStringLiteral("CHRPicker"));
    setWindowTitle(QStringLiteral("CHR Picker"));
    const int designHeight = kDesignRows * kCellSize + kStatusHeight;
    // One row is the least SizeUp asks for; the window system must allow it.
    setMinimumSize(kWindowWidth, fitHeight(0).windowHeight);
    setMaximumSize(kWindowWidth, kMaxWindowHeight);
    // Lets window managers that honour size increments snap to whole rows while
    // the user drags; SizeUp snaps afterwards for those that do not.
    setBaseSize(kWindowWidth, kStatusHeight);
    setSizeIncrement(0, kCellSize);
    resize(kWindowWidth, designHeight);

    const int gridHeight = kDesignRows * kCellSize;
    TheIcons = new Canvas(QStringLiteral("TheIcons"), QRect(0, 0, kGridWidth, gridHeight), this);
    // The paint fills its whole area white itself; a second fill by Qt is wasted.
    TheIcons->setAutoFillBackground(false);
    TheIcons->setAttribute(Qt::WA_OpaquePaintEvent);
    TheIcons->setPaintHandler([this](QPainter& painter, const QRect& area) { TheIcons_Paint(painter, area); });
    TheIcons->setPressHandler([this](int x, int y, bool) { return TheIcons_MouseDown(x, y); });
    TheIcons->installEventFilter(this);
    setAcceptDrops(true);
    // Moves without a button tell the status line which tile is under the pointer.
    TheIcons->setMouseTracking(true);

    Scroller = new QScrollBar(Qt::Vertical, this);
    Scroller->setObjectName(QStringLiteral("Scroller"));
    Scroller->setGeometry(kGridWidth, 0, kScrollerWidth, gridHeight);
    Scroller->setRange(0, 100);
    Scroller->setSingleStep(1);
    Scroller->setPageStep(20);
    Scroller->setValue(0);
    // The value is reported when the user lets go of the thumb.
    Scroller->setTracking(false);
    Scroller->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(Scroller);
    connect(Scroller, &QScrollBar::valueChanged, this, &CHRPicker::Scroller_ValueChanged);

    StatBar = new QLabel(QStringLiteral("0 CHRs"), this);
    StatBar->setObjectName(QStringLiteral("StatBar"));
    StatBar->setGeometry(0, gridHeight + 1, kGridWidth, kStatusHeight);
    StatBar->setAlignment(Qt::AlignCenter);
    StatBar->setFont(sizedFont(10));
    QPalette text = StatBar->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    StatBar->setPalette(text);

    connect(&m_doc, &TileDocument::tilesChanged, this, &CHRPicker::showTiles);
    connect(&m_doc, &TileDocument::colorsChanged, TheIcons, qOverload<>(&QWidget::update));
    connect(&m_doc, &TileDocument::reset, this, &CHRPicker::startAfresh);
    connect(&m_doc, &TileDocument::statusTold, this,
            [this](const QString& text) { StatBar->setText(text + QLatin1Char(' ') + regionText()); });
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, &CHRPicker::followViewOptions);
    startAfresh();
}

Order CHRPicker::order() const
{
    return m_doc.viewOptions().spritePairs() ? Order::Pairs : Order::Rows;
}

QString CHRPicker::regionText() const
{
    return QString::fromStdString(RegionText(m_doc.core().layout()));
}

void CHRPicker::startAfresh()
{
    StatBar->setText(regionText());
    SizeUp();
    Scroller->setValue(0);
    TheIcons->update();
}

void CHRPicker::followViewOptions()
{
    SizeUp();
    TheIcons->update();
}

QRect CHRPicker::cellRect(std::int32_t tile) const
{
    if (tile < 1)
        return {};
    const CellPlace place = placeOfTile(tile, order());
    const std::int64_t row = place.row - Scroller->value();
    if (row < 0 || row >= TheIcons->height() / kCellSize)
        return {};
    return {place.column * kCellSize, int(row) * kCellSize, kCellSize, kCellSize};
}

void CHRPicker::showTiles(const std::vector<std::int32_t>& tiles)
{
    // Exactly the cells of the tiles that changed, and only those in view; a
    // change of more tiles than the grid shows repaints it all.
    const int shown = (TheIcons->height() / kCellSize) * kColumns;
    if (std::int64_t(tiles.size()) > shown) {
        TheIcons->update();
        return;
    }
    for (std::int32_t tile : tiles)
        if (const QRect cell = cellRect(tile); !cell.isEmpty())
            TheIcons->update(cell);
}

void CHRPicker::SizeUp()
{
    if (m_sizing)
        return;
    m_sizing = true;
    const Fit fit = fitHeight(height());
    resize(kWindowWidth, fit.windowHeight);
    TheIcons->setGeometry(0, 0, kGridWidth, fit.gridHeight);
    Scroller->setGeometry(kGridWidth, 0, kScrollerWidth, fit.gridHeight);
    // Page Up and Page Down move by what is on screen, as in any list.
    Scroller->setPageStep(fit.rows);
    Scroller->setMaximum(scrollMaximum(m_doc.core().total(), fit.rows, order()));
    StatBar->move(0, fit.statusTop);
    m_sizing = false;
}

void CHRPicker::placeBeside(const QWidget& window, int gap)
{
    // setGeometry places the content area, not the frame: the two windows'
    // frames may differ (a tool window's is often slimmer), their contents line up.
    const QRect content = window.geometry();
    setGeometry(QRect(QPoint(content.x() + content.width() + gap, content.y()), size()));
}

void CHRPicker::TheIcons_Paint(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);

    const std::int32_t total = m_doc.core().total();
    const Order cells = order();
    const NumberStyle style = m_doc.viewOptions().numberStyle();
    const int firstRow = Scroller->value();
    const int rows = TheIcons->height() / kCellSize;
    // Only the rows the area touches; each tile is rendered afresh.
    const int top = std::max(0, area.top() / kCellSize);
    const int bottom = std::min(rows - 1, area.bottom() / kCellSize);
    for (int r = top; r <= bottom; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::int64_t tile = orderedCellTile(firstRow, r, c, cells);
            if (tile > total)
                continue; // cells past the last tile stay white
            const int left = c * kCellSize;
            const int cellTop = r * kCellSize;
            painter.drawImage(left + kPictureInset, cellTop, m_doc.tilePicture(std::int32_t(tile), kTileScale));
            const std::string label = FormatTileNumber(std::int32_t(tile), style);
            m_labels.draw(painter, left + labelOffset(m_labels.width(label)), cellTop + kLabelBaseline, label);
        }
    }
}

bool CHRPicker::TheIcons_MouseDown(int x, int y)
{
    const std::int32_t tile = orderedTileAt(x, y, Scroller->value(), m_doc.core().total(), order());
    if (tile != 0)
        emit tilePicked(tile);
    return false;
}

void CHRPicker::TheIcons_MouseMove(int x, int y)
{
    // While a button is held, moves arrive from outside the grid as well.
    const std::int32_t tile
        = y < TheIcons->height() ? orderedTileAt(x, y, Scroller->value(), m_doc.core().total(), order()) : 0;
    StatBar->setText(tile == 0 ? regionText() : QString::fromStdString(TileStatusText(tile, m_doc.core().location())));
}

void CHRPicker::Scroller_ValueChanged()
{
    TheIcons->update();
    // Another tile now lies under a pointer that has not moved.
    if (TheIcons->underMouse()) {
        const QPoint p = TheIcons->mapFromGlobal(QCursor::pos());
        TheIcons_MouseMove(p.x(), p.y());
    }
}

void CHRPicker::Event_Resized()
{
    SizeUp();
}

void CHRPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void CHRPicker::closeEvent(QCloseEvent* event)
{
    // The browser lives as long as the run; a window manager that offers a
    // close button anyway must not take it away for good.
    event->ignore();
}

void CHRPicker::keyPressEvent(QKeyEvent* event)
{
    const QAbstractSlider::SliderAction action = scrollAction(event->key());
    if (action == QAbstractSlider::SliderNoAction) {
        // The colour keys never come here: the main window takes them first.
        QWidget::keyPressEvent(event);
        return;
    }
    Scroller->triggerAction(action);
}

void CHRPicker::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CHRPicker::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop is over, so that the source program is not kept waiting.
    QTimer::singleShot(0, this, [this, path] { emit fileDropped(path); });
}

bool CHRPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the grid scrolls it as over the scroll bar.
    if (watched == TheIcons && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(Scroller, event);
        return true;
    }
    if (watched == TheIcons && event->type() == QEvent::MouseMove) {
        // Whole pixels truncated, as a press is placed.
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        TheIcons_MouseMove(int(p.x()), int(p.y()));
    } else if (watched == TheIcons && event->type() == QEvent::Leave) {
        StatBar->setText(regionText());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
