#include "chrpicker.h"

#include "droppedfile.h"
#include "editorstate.h"
#include "fonts.h"
#include "numbers.h"
#include "pickergrid.h"
#include "tiledocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

namespace pw {

using namespace grid;

namespace {

/// What a page key does to the grid, the same as when the scroll bar has focus.
QAbstractSlider::SliderAction scrollAction(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown: return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home: return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End: return QAbstractSlider::SliderToMaximum;
    default: return QAbstractSlider::SliderNoAction;
    }
}

/// The keys the picker's cursor and selection take: arrows, Shift+arrows and
/// the keys that act on the cursor or the selection. With Ctrl or Alt they are
/// the menus' keys.
bool isCursorKey(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

} // namespace

CHRPicker::CHRPicker(TileDocument& document, EditorState& state)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_doc(document), m_state(state)
{
    setObjectName(QStringLiteral("CHRPicker"));
    setWindowTitle(QStringLiteral("CHR Picker"));
    const int designHeight = kDesignRows * kCellSize + kStatusHeight;
    // One row is the least fitToRows asks for; the window system must allow it.
    setMinimumSize(kWindowWidth, grid::Layout{}.fit(0).windowHeight);
    setMaximumSize(kWindowWidth, kMaxWindowHeight);
    // Lets window managers that honour size increments snap to whole rows while
    // the user drags; fitToRows snaps afterwards for those that do not.
    setBaseSize(kWindowWidth, kStatusHeight);
    setSizeIncrement(0, kCellSize);
    resize(kWindowWidth, designHeight);

    const int gridHeight = kDesignRows * kCellSize;
    m_grid = new PickerGrid(m_doc, m_state, this);
    m_grid->setGeometry(0, 0, kGridWidth, gridHeight);
    m_grid->installEventFilter(this);
    connect(m_grid, &PickerGrid::tilePicked, this, &CHRPicker::tilePicked);
    connect(m_grid, &PickerGrid::tilesDragged, this, &CHRPicker::tilesDragged);
    connect(m_grid, &PickerGrid::contextMenuRequested, this, &CHRPicker::contextMenuRequested);
    connect(m_grid, &PickerGrid::pointedAt, this, &CHRPicker::showPointed);
    connect(new FileDropTarget(this), &FileDropTarget::dropped, this, &CHRPicker::fileDropped);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("Scroller"));
    m_scrollBar->setGeometry(kGridWidth, 0, kScrollerWidth, gridHeight);
    m_scrollBar->setRange(0, 100);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(20);
    m_scrollBar->setValue(0);
    // The value is reported when the user lets go of the thumb.
    m_scrollBar->setTracking(false);
    m_scrollBar->setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->installEventFilter(this);
    setFocusProxy(m_scrollBar);
    connect(m_scrollBar, &QScrollBar::valueChanged, m_grid, &PickerGrid::setFirstRow);

    m_status = new QLabel(QStringLiteral("0 CHRs"), this);
    m_status->setObjectName(QStringLiteral("StatBar"));
    m_status->setGeometry(0, gridHeight + 1, kGridWidth, kStatusHeight);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFont(designFont(10));
    QPalette text = m_status->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(text);

    connect(&m_doc, &TileDocument::reset, this, &CHRPicker::startAfresh);
    connect(&m_doc, &TileDocument::statusTold, this,
            [this](const QString& text) { m_status->setText(text + QLatin1Char(' ') + regionText()); });
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, &CHRPicker::followViewOptions);
    connect(&m_state, &EditorState::selectionChanged, this, [this] {
        if (m_grid->hoveredTile() == 0)
            showRestingStatus();
    });
    startAfresh();
}

grid::Layout CHRPicker::gridLayout() const
{
    return m_grid->gridLayout();
}

std::int32_t CHRPicker::total() const
{
    return m_doc.core().total();
}

QString CHRPicker::regionText() const
{
    return QString::fromStdString(RegionText(m_doc.core().layout()));
}

void CHRPicker::showRestingStatus()
{
    const TileSelection& selection = m_state.selection();
    m_status->setText(selection.empty() ? regionText()
                                        : QString::fromStdString(SelectionStatusText(
                                            selection.count(), selection.first(), m_doc.core().location())));
}

void CHRPicker::startAfresh()
{
    // Another file or region: nothing of the old one is selected.
    m_state.setSelection(TileSelection(total()));
    m_state.setCursorTile(0);
    m_grid->startAfresh();
    showRestingStatus();
    fitToRows();
    m_scrollBar->setValue(0);
}

void CHRPicker::followViewOptions()
{
    // The tile at the top left stays in view through a change of columns or zoom.
    const TileGrid before = m_shown.tileGrid();
    const std::int32_t top = std::int32_t(std::min<std::int64_t>(before.tileAt({0, m_scrollBar->value()}), total()));
    fitToRows();
    if (top >= 1)
        scrollToTile(top);
    m_grid->update();
}

void CHRPicker::scrollToTile(std::int32_t tile)
{
    if (tile < 1)
        return;
    const grid::Layout grid = gridLayout();
    const int rows = std::max(1, m_grid->rowsShown());
    const std::int64_t row = grid.tileGrid().cellOf(tile).row;
    m_scrollBar->setValue(grid::Layout::scrollToShow(row, m_scrollBar->value(), rows));
}

void CHRPicker::fitToRows()
{
    if (m_sizing)
        return;
    m_sizing = true;
    const grid::Layout grid = gridLayout();
    m_shown = grid;
    const int width = grid.windowWidth();
    setMinimumSize(width, grid.fit(0).windowHeight);
    setMaximumSize(width, kMaxWindowHeight);
    setBaseSize(width, kStatusHeight);
    setSizeIncrement(0, grid.cellSize());
    const Fit fit = grid.fit(height());
    resize(width, fit.windowHeight);
    m_grid->setGeometry(0, 0, grid.gridWidth(), fit.gridHeight);
    m_scrollBar->setGeometry(grid.gridWidth(), 0, kScrollerWidth, fit.gridHeight);
    // Page Up and Page Down move by what is on screen, as in any list.
    m_scrollBar->setPageStep(fit.rows);
    m_scrollBar->setMaximum(grid.scrollMaximum(total(), fit.rows));
    m_status->setGeometry(0, fit.statusTop, grid.gridWidth(), kStatusHeight);
    m_sizing = false;
}

void CHRPicker::placeBeside(const QWidget& window, int gap)
{
    // setGeometry places the content area, not the frame: the two windows'
    // frames may differ (a tool window's is often slimmer), their contents line up.
    const QRect content = window.geometry();
    setGeometry(QRect(QPoint(content.x() + content.width() + gap, content.y()), size()));
}

void CHRPicker::requestArrangeSelection()
{
    const TileSelection& selection = m_state.selection();
    if (selection.empty())
        return;
    if (const auto& rect = selection.rectangle())
        emit arrangeSelectionRequested(RectangleTiles(tileGrid(), *rect, total()), rect->width);
    else
        emit arrangeSelectionRequested(selection.tiles(), int(selection.count()));
}

void CHRPicker::showPointed(std::int32_t tile)
{
    if (tile == 0)
        showRestingStatus();
    else
        m_status->setText(QString::fromStdString(TileStatusText(tile, m_doc.core().location())));
}

void CHRPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToRows();
}

void CHRPicker::closeEvent(QCloseEvent* event)
{
    // The browser lives as long as the run; a window manager that offers a
    // close button anyway must not take it away for good.
    event->ignore();
}

// --- keyboard ------------------------------------------------------------------------

void CHRPicker::moveCursor(int dx, std::int64_t dy, bool extend)
{
    scrollToTile(m_grid->moveCursor(dx, dy, extend));
}

void CHRPicker::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left: moveCursor(-1, 0, extend); return;
    case Qt::Key_Right: moveCursor(1, 0, extend); return;
    case Qt::Key_Up: moveCursor(0, -1, extend); return;
    case Qt::Key_Down: moveCursor(0, 1, extend); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_state.cursorTile() >= 1 && m_state.cursorTile() <= total())
            emit tilePicked(m_state.cursorTile());
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: emit deleteRequested(); return;
    case Qt::Key_Escape: m_state.setSelection(TileSelection(total())); return;
    default: break;
    }
    const QAbstractSlider::SliderAction action = scrollAction(event->key());
    if (action == QAbstractSlider::SliderNoAction) {
        // The colour keys never come here: the main window takes them first.
        QWidget::keyPressEvent(event);
        return;
    }
    m_scrollBar->triggerAction(action);
}

bool CHRPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the grid scrolls it as over the scroll bar.
    if (watched == m_grid && event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(m_scrollBar, event);
        return true;
    }
    // The scroll bar holds the focus, and would take the arrows for itself.
    if (watched == m_scrollBar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isCursorKey(key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
