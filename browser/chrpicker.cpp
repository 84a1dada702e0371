#include "chrpicker.h"

#include "browsergrid.h"
#include "canvas.h"
#include "droppedfile.h"
#include "editorstate.h"
#include "fonts.h"
#include "numbers.h"
#include "tiledocument.h"
#include "tiledrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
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

/// The translucent wash over the tile under the pointer.
const QColor kHoverColor(0, 120, 215, 70);
/// How thick the selection's outline is: a dark line outside, a light one inside,
/// so that it shows on any tile colours.
constexpr int kOutlineDark = 2;
constexpr int kOutlineLight = 1;

} // namespace

CHRPicker::CHRPicker(TileDocument& document, EditorState& state)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_doc(document), m_state(state), m_labels(sizedFont(9), NumberLabels::Glyphs::Later)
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
    TheIcons->setPressHandler([this](int x, int y, bool contextual) { return TheIcons_MouseDown(x, y, contextual); });
    TheIcons->setDragHandler([this](int x, int y) { TheIcons_Drag(x, y); });
    TheIcons->setReleaseHandler([this] { TheIcons_Release(); });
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
    Scroller->installEventFilter(this);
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
    // The marks of the boxes' tiles follow the boxes.
    connect(&m_doc, &TileDocument::boxChanged, this, &CHRPicker::followBox);
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, &CHRPicker::followViewOptions);
    connect(&m_state, &EditorState::selectionChanged, this, [this] {
        TheIcons->update();
        if (m_hover == 0)
            showRestingStatus();
    });
    connect(&m_state, &EditorState::cursorTileChanged, TheIcons, qOverload<>(&QWidget::update));
    startAfresh();
}

grid::Layout CHRPicker::layout() const
{
    const ViewOptions& options = m_doc.viewOptions();
    return {options.pickerColumns(), options.pickerZoom(), options.spritePairs() ? Order::Pairs : Order::Rows};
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
    StatBar->setText(selection.empty() ? regionText()
                                       : QString::fromStdString(SelectionStatusText(
                                           selection.count(), selection.first(), m_doc.core().location())));
}

void CHRPicker::startAfresh()
{
    // Another file or region: nothing of the old one is selected.
    m_state.setSelection(TileSelection(total()));
    m_state.setCursorTile(0);
    m_anchor.reset();
    m_hover = 0;
    for (int box = 0; box < kBoxCount; ++box)
        m_marked[box] = m_doc.box(box).tile;
    showRestingStatus();
    SizeUp();
    Scroller->setValue(0);
    TheIcons->update();
}

void CHRPicker::followViewOptions()
{
    // The tile at the top left stays in view through a change of columns or zoom.
    const TileGrid before = m_shown.tileGrid();
    const std::int32_t top = std::int32_t(std::min<std::int64_t>(before.tileAt({0, Scroller->value()}), total()));
    SizeUp();
    if (top >= 1)
        scrollToTile(top);
    TheIcons->update();
}

QRect CHRPicker::cellRect(std::int32_t tile) const
{
    if (tile < 1)
        return {};
    const grid::Layout grid = layout();
    const TileGrid::Cell place = grid.tileGrid().cellOf(tile);
    const std::int64_t row = place.row - Scroller->value();
    const int cell = grid.cellSize();
    if (row < 0 || row >= TheIcons->height() / cell)
        return {};
    return {place.column * cell, int(row) * cell, cell, cell};
}

void CHRPicker::updateTile(std::int32_t tile)
{
    if (const QRect cell = cellRect(tile); !cell.isEmpty())
        TheIcons->update(cell);
}

void CHRPicker::followBox(int box)
{
    const std::int32_t tile = m_doc.box(box).tile;
    if (tile == m_marked[box])
        return;
    updateTile(m_marked[box]);
    updateTile(tile);
    m_marked[box] = tile;
}

void CHRPicker::scrollToTile(std::int32_t tile)
{
    if (tile < 1)
        return;
    const grid::Layout grid = layout();
    const int rows = std::max(1, TheIcons->height() / grid.cellSize());
    const std::int64_t row = grid.tileGrid().cellOf(tile).row;
    Scroller->setValue(grid::Layout::scrollToShow(row, Scroller->value(), rows));
}

void CHRPicker::showTiles(const std::vector<std::int32_t>& tiles)
{
    // Exactly the cells of the tiles that changed, and only those in view; a
    // change of more tiles than the grid shows repaints it all.
    const grid::Layout grid = layout();
    const int shown = (TheIcons->height() / grid.cellSize()) * grid.columns;
    if (std::int64_t(tiles.size()) > shown) {
        TheIcons->update();
        return;
    }
    for (std::int32_t tile : tiles)
        updateTile(tile);
}

void CHRPicker::SizeUp()
{
    if (m_sizing)
        return;
    m_sizing = true;
    const grid::Layout grid = layout();
    m_shown = grid;
    const int width = grid.windowWidth();
    setMinimumSize(width, grid.fit(0).windowHeight);
    setMaximumSize(width, kMaxWindowHeight);
    setBaseSize(width, kStatusHeight);
    setSizeIncrement(0, grid.cellSize());
    const Fit fit = grid.fit(height());
    resize(width, fit.windowHeight);
    TheIcons->setGeometry(0, 0, grid.gridWidth(), fit.gridHeight);
    Scroller->setGeometry(grid.gridWidth(), 0, kScrollerWidth, fit.gridHeight);
    // Page Up and Page Down move by what is on screen, as in any list.
    Scroller->setPageStep(fit.rows);
    Scroller->setMaximum(grid.scrollMaximumFor(grid.rowsNeeded(total()), fit.rows));
    StatBar->setGeometry(0, fit.statusTop, grid.gridWidth(), kStatusHeight);
    m_sizing = false;
}

void CHRPicker::placeBeside(const QWidget& window, int gap)
{
    // setGeometry places the content area, not the frame: the two windows'
    // frames may differ (a tool window's is often slimmer), their contents line up.
    const QRect content = window.geometry();
    setGeometry(QRect(QPoint(content.x() + content.width() + gap, content.y()), size()));
}

// --- painting ------------------------------------------------------------------------

void CHRPicker::paintCell(QPainter& painter, std::int32_t tile, const QRect& cell, const grid::Layout& grid)
{
    painter.drawImage(cell.left() + grid.pictureInset(), cell.top() + grid.pictureTop(),
                      m_doc.tilePicture(tile, grid.zoom));
    if (!grid.labelled())
        return;
    const std::string label = FormatTileNumber(tile, m_doc.viewOptions().numberStyle());
    const int width = m_labels.width(label);
    // A number wider than its cell would run into its neighbours'.
    if (width <= grid.cellSize())
        m_labels.draw(painter, cell.left() + (grid.cellSize() - width) / 2, cell.top() + grid.labelBaseline(), label);
}

void CHRPicker::TheIcons_Paint(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);

    const grid::Layout grid = layout();
    const TileGrid cells = grid.tileGrid();
    const std::int32_t last = total();
    const int size = grid.cellSize();
    const int firstRow = Scroller->value();
    const int rows = TheIcons->height() / size;
    // Only the rows and columns the area touches; each tile is rendered afresh.
    const int top = std::max(0, area.top() / size);
    const int bottom = std::min(rows - 1, area.bottom() / size);
    const int left = std::max(0, area.left() / size);
    const int right = std::min(grid.columns - 1, area.right() / size);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const std::int64_t tile = cells.tileAt({c, std::int64_t(firstRow) + r});
            if (tile > last)
                continue; // cells past the last tile stay white
            paintCell(painter, std::int32_t(tile), QRect(c * size, r * size, size, size), grid);
        }
    }
    paintMarks(painter, area);
    // The first paint draws the numbers as text; looking at the font's glyphs
    // for the faster way waits until the window has shown itself.
    if (!m_labels.glyphsLookedAt() && !m_glyphsAsked) {
        m_glyphsAsked = true;
        QTimer::singleShot(0, this, [this] { m_labels.lookAtGlyphs(); });
    }
}

void CHRPicker::paintMarks(QPainter& painter, const QRect& area)
{
    const grid::Layout grid = layout();
    const TileGrid cells = grid.tileGrid();
    const int size = grid.cellSize();
    const TileSelection& selection = m_state.selection();
    const int firstRow = Scroller->value();
    const int rows = TheIcons->height() / size;

    // The selection's outline: the edges where a selected cell meets one that is not.
    if (!selection.empty()) {
        const auto selected = [&](int column, std::int64_t row) {
            if (column < 0 || column >= grid.columns || row < 0)
                return false;
            const std::int64_t tile = cells.tileAt({column, row});
            return tile <= selection.total() && selection.contains(std::int32_t(tile));
        };
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                const std::int64_t row = std::int64_t(firstRow) + r;
                if (!selected(c, row))
                    continue;
                const QRect cell(c * size, r * size, size, size);
                if (!cell.intersects(area))
                    continue;
                const int outer = kOutlineDark;
                const int inner = kOutlineLight;
                if (!selected(c, row - 1)) {
                    painter.fillRect(cell.left(), cell.top(), size, outer, Qt::black);
                    painter.fillRect(cell.left(), cell.top() + outer, size, inner, Qt::white);
                }
                if (!selected(c, row + 1)) {
                    painter.fillRect(cell.left(), cell.bottom() + 1 - outer, size, outer, Qt::black);
                    painter.fillRect(cell.left(), cell.bottom() + 1 - outer - inner, size, inner, Qt::white);
                }
                if (!selected(c - 1, row)) {
                    painter.fillRect(cell.left(), cell.top(), outer, size, Qt::black);
                    painter.fillRect(cell.left() + outer, cell.top(), inner, size, Qt::white);
                }
                if (!selected(c + 1, row)) {
                    painter.fillRect(cell.right() + 1 - outer, cell.top(), outer, size, Qt::black);
                    painter.fillRect(cell.right() + 1 - outer - inner, cell.top(), inner, size, Qt::white);
                }
            }
        }
    }

    // Each box's tile: a square in the cell's corner that matches the box's
    // place, in the margin beside the picture where there is one.
    const int mark = std::max(3, grid.pictureInset());
    for (int box = 0; box < kBoxCount; ++box) {
        const QRect cell = cellRect(m_doc.box(box).tile);
        if (cell.isEmpty())
            continue;
        // Beside the picture's top or bottom rows, clear of the number below it.
        const int x = box % 2 == 0 ? cell.left() : cell.right() + 1 - mark;
        const int y
            = box < 2 ? cell.top() + grid.pictureTop() : cell.top() + grid.pictureTop() + grid.pictureSize() - mark;
        painter.fillRect(x, y, mark, mark, Qt::white);
        painter.fillRect(x + 1, y + 1, mark - 2, mark - 2, Qt::black);
    }

    if (const QRect hover = cellRect(m_hover); !hover.isEmpty())
        painter.fillRect(hover, kHoverColor);

    // The cursor: a dashed frame of both shades, unlike the selection's solid one.
    if (const QRect cursor = cellRect(m_state.cursorTile()); !cursor.isEmpty()) {
        const QRect frame = cursor.adjusted(3, 3, -4, -4);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(frame);
    }

    // Where a dragged rectangle would land.
    const auto& rect = selection.rectangle();
    if (m_press == Press::Drag && rect && m_dragCell && m_pressCell && *m_dragCell != *m_pressCell) {
        const int column = rect->column + m_dragCell->column - m_pressCell->column;
        const std::int64_t row = rect->row + m_dragCell->row - m_pressCell->row - firstRow;
        const QRect target(column * size, int(std::clamp<std::int64_t>(row, -rows - 1, rows + 1)) * size,
                           rect->width * size, int(std::min<std::int64_t>(rect->height, rows + 2)) * size);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(target.adjusted(1, 1, -2, -2));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(target.adjusted(1, 1, -2, -2));
    }
}

// --- mouse ---------------------------------------------------------------------------

std::optional<TileGrid::Cell> CHRPicker::cellAt(int x, int y) const
{
    const grid::Layout grid = layout();
    if (total() < 1)
        return std::nullopt;
    // A drag beyond the grid's edges counts at the nearest cell.
    const int px = std::clamp(x, 0, grid.gridWidth() - 1);
    const int py = std::clamp(y, 0, std::max(0, TheIcons->height() - 1));
    auto cell = grid.cellAt(px, py, Scroller->value());
    if (cell)
        cell->row = std::min(cell->row, grid.rowsNeeded(total()) - 1);
    return cell;
}

void CHRPicker::selectSpan(TileGrid::Cell anchor, TileGrid::Cell cell)
{
    TileSelection selection(total());
    selection.selectRectangle(tileGrid(), SpanCells(tileGrid(), anchor, cell));
    m_state.setSelection(selection);
}

bool CHRPicker::TheIcons_MouseDown(int x, int y, bool contextual)
{
    m_press = Press::None;
    const grid::Layout grid = layout();
    const std::int32_t tile = grid.tileAt(x, y, Scroller->value(), total());
    const std::optional<TileGrid::Cell> cell = cellAt(x, y);
    if (!cell || (tile == 0 && !contextual))
        return false;
    const TileSelection& selection = m_state.selection();
    const bool onSelection = tile != 0 && selection.contains(tile) && selection.rectangle();
    const Qt::KeyboardModifiers keys = TheIcons->pressModifiers();
    m_pressCell = cell;
    m_dragCell = cell;
    m_pressGlobal = QCursor::pos();
    m_rightButton = contextual;
    if (contextual) {
        if (onSelection) {
            m_press = Press::Drag;
            return true;
        }
        emit contextMenuRequested(m_pressGlobal);
        return false;
    }
    if (keys & Qt::ShiftModifier) {
        selectSpan(m_anchor.value_or(*cell), *cell);
        m_state.setCursorTile(tile);
        m_press = Press::Span;
        return true;
    }
    m_anchor = cell;
    m_state.setCursorTile(tile);
    m_pressCtrl = keys & Qt::ControlModifier;
    if (onSelection) {
        // A click on the selection still picks (or with Ctrl, leaves the tile
        // out); a drag moves the selection, or with Ctrl copies it.
        m_press = Press::Drag;
        return true;
    }
    if (m_pressCtrl)
        toggleTile(tile);
    else
        emit tilePicked(tile);
    return false;
}

void CHRPicker::toggleTile(std::int32_t tile)
{
    const TileSelection& selection = m_state.selection();
    TileSelection changed = selection.total() == total() ? selection : TileSelection(total());
    changed.toggle(tile);
    m_state.setSelection(changed);
}

void CHRPicker::TheIcons_Drag(int x, int y)
{
    if (m_press == Press::Span) {
        const std::optional<TileGrid::Cell> cell = cellAt(x, y);
        if (!cell || !m_pressCell)
            return;
        // Dragged off the pressed cell: the rectangle runs from there.
        if (*cell != *m_pressCell)
            m_anchor = m_pressCell;
        selectSpan(m_anchor.value_or(*m_pressCell), *cell);
        const std::int64_t tile = tileGrid().tileAt(*cell);
        if (tile <= total())
            m_state.setCursorTile(std::int32_t(tile));
    } else if (m_press == Press::Drag) {
        const bool outside = x < 0 || y < 0 || x >= TheIcons->width() || y >= TheIcons->height();
        if (outside && !m_rightButton) {
            dragOut();
            return;
        }
        const std::optional<TileGrid::Cell> cell = cellAt(x, y);
        if (cell && cell != m_dragCell) {
            m_dragCell = cell;
            TheIcons->update();
        }
    }
}

void CHRPicker::TheIcons_Release()
{
    const Press press = std::exchange(m_press, Press::None);
    if (press != Press::Drag || !m_pressCell || !m_dragCell)
        return;
    const auto& rect = m_state.selection().rectangle();
    if (*m_dragCell == *m_pressCell || !rect) {
        if (m_rightButton) {
            emit contextMenuRequested(m_pressGlobal);
        } else {
            const std::int64_t tile = tileGrid().tileAt(*m_pressCell);
            if (tile > total())
                return;
            if (m_pressCtrl)
                toggleTile(std::int32_t(tile));
            else
                emit tilePicked(std::int32_t(tile));
        }
        return;
    }
    TheIcons->update();
    std::int64_t rows = m_dragCell->row - m_pressCell->row;
    // In 8x16 order a pair moves as a whole: the rectangle lands on an upper row.
    if (layout().order == Order::Pairs)
        rows -= rows % 2;
    const TileGrid::Cell to{rect->column + m_dragCell->column - m_pressCell->column, rect->row + rows};
    const bool copy = m_pressCtrl || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    const DragMode mode = m_rightButton ? DragMode::Swap : copy ? DragMode::Copy : DragMode::Move;
    emit tilesDragged(*rect, to, mode);
}

void CHRPicker::dragOut()
{
    m_press = Press::None;
    TheIcons->update();
    const TileSelection& selection = m_state.selection();
    if (selection.empty())
        return;
    TileDrag drag{selection.tiles(), int(selection.count())};
    if (const auto& rect = selection.rectangle())
        drag = {RectangleTiles(tileGrid(), *rect, total()), rect->width};
    auto* out = new QDrag(this);
    out->setMimeData(TileDragData(drag));
    out->exec(Qt::CopyAction);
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

void CHRPicker::TheIcons_MouseMove(int x, int y)
{
    // While a button is held, moves arrive from outside the grid as well.
    const std::int32_t tile = y < TheIcons->height() ? layout().tileAt(x, y, Scroller->value(), total()) : 0;
    if (tile != m_hover) {
        updateTile(m_hover);
        m_hover = tile;
        updateTile(m_hover);
    }
    if (tile == 0)
        showRestingStatus();
    else
        StatBar->setText(QString::fromStdString(TileStatusText(tile, m_doc.core().location())));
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

// --- keyboard ------------------------------------------------------------------------

void CHRPicker::moveCursor(int dx, std::int64_t dy, bool extend)
{
    const TileGrid cells = tileGrid();
    const std::int32_t cursor = m_state.cursorTile();
    if (cursor < 1 || cursor > total()) {
        // The first arrow puts the cursor on the first tile in view.
        const std::int64_t first = cells.tileAt({0, Scroller->value()});
        if (first <= total()) {
            m_state.setCursorTile(std::int32_t(first));
            m_anchor = cells.cellOf(first);
        }
        return;
    }
    const TileGrid::Cell from = cells.cellOf(cursor);
    const TileGrid::Cell to{std::clamp(from.column + dx, 0, cells.columns - 1),
                            std::clamp<std::int64_t>(from.row + dy, 0, layout().rowsNeeded(total()) - 1)};
    const std::int64_t tile = cells.tileAt(to);
    if (tile > total())
        return;
    m_state.setCursorTile(std::int32_t(tile));
    if (extend)
        selectSpan(m_anchor.value_or(from), to);
    else
        m_anchor = to;
    scrollToTile(std::int32_t(tile));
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
    // The scroll bar holds the focus, and would take the arrows for itself.
    if (watched == Scroller && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isCursorKey(key)) {
            keyPressEvent(key);
            return true;
        }
    }
    if (watched == TheIcons && event->type() == QEvent::MouseMove) {
        // Whole pixels truncated, as a press is placed.
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        TheIcons_MouseMove(int(p.x()), int(p.y()));
    } else if (watched == TheIcons && event->type() == QEvent::Leave) {
        updateTile(m_hover);
        m_hover = 0;
        showRestingStatus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw
