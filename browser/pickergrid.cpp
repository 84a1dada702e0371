#include "pickergrid.h"

#include "editorstate.h"
#include "fonts.h"
#include "numbers.h"
#include "tiledrag.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace pw {

using namespace grid;

namespace {

/// The translucent wash over the tile under the pointer.
const QColor kHoverColor(0, 120, 215, 70);
/// How thick the selection's outline is: a dark line outside, a light one inside,
/// so that it shows on any tile colours.
constexpr int kOutlineDark = 2;
constexpr int kOutlineLight = 1;

// Whole pixels, truncated toward zero: rounding would put a pointer at
// y 41.6 (a scaled display) in the next row of cells.
QPoint gridPoint(const QMouseEvent* event)
{
    return {int(event->position().x()), int(event->position().y())};
}

} // namespace

PickerGrid::PickerGrid(TileDocument& document, EditorState& state, QWidget* parent)
    : QWidget(parent), m_doc(document), m_state(state), m_labels(designFont(9), NumberLabels::Glyphs::Later)
{
    setObjectName(QStringLiteral("TheIcons"));
    setFocusPolicy(Qt::NoFocus);
    // The paint fills its whole area white itself; a fill by Qt first is wasted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button tell which tile is under the pointer.
    setMouseTracking(true);

    connect(&m_doc, &TileDocument::tilesChanged, this, &PickerGrid::showTiles);
    connect(&m_doc, &TileDocument::colorsChanged, this, qOverload<>(&QWidget::update));
    // The marks of the boxes' tiles follow the boxes.
    connect(&m_doc, &TileDocument::boxChanged, this, &PickerGrid::followBox);
    connect(&m_state, &EditorState::selectionChanged, this, qOverload<>(&QWidget::update));
    connect(&m_state, &EditorState::cursorTileChanged, this, qOverload<>(&QWidget::update));
}

grid::Layout PickerGrid::gridLayout() const
{
    const ViewOptions& options = m_doc.viewOptions();
    return {options.pickerColumns(), options.pickerZoom(), options.spritePairs() ? Order::Pairs : Order::Rows};
}

std::int32_t PickerGrid::total() const
{
    return m_doc.core().total();
}

void PickerGrid::setFirstRow(int row)
{
    m_firstRow = row;
    update();
    // Another tile now lies under a pointer that has not moved.
    if (underMouse()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        hoverAt(p.x(), p.y());
    }
}

void PickerGrid::startAfresh()
{
    m_anchor.reset();
    m_hover = 0;
    for (int box = 0; box < kBoxCount; ++box)
        m_marked[box] = m_doc.box(box).tile;
    update();
}

// --- painting ------------------------------------------------------------------------

void PickerGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintCells(painter, event->rect());
}

// --- mouse ---------------------------------------------------------------------------

void PickerGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = gridPoint(event);
    const bool contextual = event->button() == Qt::RightButton
                            || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    m_dragging = pressAt(p.x(), p.y(), contextual, event->modifiers());
}

void PickerGrid::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, moves arrive from outside the grid as well.
    const QPoint p = gridPoint(event);
    hoverAt(p.x(), p.y());
    if (m_dragging && event->buttons() != Qt::NoButton)
        dragTo(p.x(), p.y());
}

void PickerGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (std::exchange(m_dragging, false))
        releasePress();
}

void PickerGrid::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    updateTile(m_hover);
    m_hover = 0;
    emit pointedAt(0);
}

void PickerGrid::updateTile(std::int32_t tile)
{
    if (const QRect cell = cellRect(tile); !cell.isEmpty())
        update(cell);
}

void PickerGrid::followBox(int box)
{
    const std::int32_t tile = m_doc.box(box).tile;
    if (tile == m_marked[box])
        return;
    updateTile(m_marked[box]);
    updateTile(tile);
    m_marked[box] = tile;
}

void PickerGrid::showTiles(const std::vector<std::int32_t>& tiles)
{
    // Exactly the cells of the tiles that changed, and only those in view; a
    // change of more tiles than the grid shows repaints it all.
    const grid::Layout grid = gridLayout();
    const int shown = (height() / grid.cellSize()) * grid.columns;
    if (std::int64_t(tiles.size()) > shown) {
        update();
        return;
    }
    for (std::int32_t tile : tiles)
        updateTile(tile);
}

void PickerGrid::paintCell(QPainter& painter, std::int32_t tile, const QRect& cell, const grid::Layout& grid)
{
    painter.drawImage(cell.left() + grid.pictureInset(), cell.top() + grid.pictureTop(),
                      m_doc.tilePicture(tile, grid.zoom));
    if (!grid.labelled())
        return;
    const std::string label = FormatTileNumber(tile, m_doc.viewOptions().numberStyle());
    const int width = m_labels.width(label);
    // A number wider than its cell would run into its neighbours'.
    if (width <= grid.cellSize())
        m_labels.draw(painter, cell.left() + grid.labelLeft(width), cell.top() + grid.labelBaseline(), label);
}

void PickerGrid::paintCells(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);

    const grid::Layout grid = gridLayout();
    const TileGrid cells = grid.tileGrid();
    const std::int32_t last = total();
    const int size = grid.cellSize();
    const int rows = height() / size;
    // Only the rows and columns the area touches; each tile is rendered afresh.
    const int top = std::max(0, area.top() / size);
    const int bottom = std::min(rows - 1, area.bottom() / size);
    const int left = std::max(0, area.left() / size);
    const int right = std::min(grid.columns - 1, area.right() / size);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const std::int64_t tile = cells.tileAt({c, std::int64_t(m_firstRow) + r});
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

void PickerGrid::paintMarks(QPainter& painter, const QRect& area)
{
    const grid::Layout grid = gridLayout();
    const TileGrid cells = grid.tileGrid();
    const int size = grid.cellSize();
    const TileSelection& selection = m_state.selection();
    const int rows = height() / size;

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
                const std::int64_t row = std::int64_t(m_firstRow) + r;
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
        const std::int64_t row = rect->row + m_dragCell->row - m_pressCell->row - m_firstRow;
        const QRect target(column * size, int(std::clamp<std::int64_t>(row, -rows - 1, rows + 1)) * size,
                           rect->width * size, int(std::min<std::int64_t>(rect->height, rows + 2)) * size);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(target.adjusted(1, 1, -2, -2));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(target.adjusted(1, 1, -2, -2));
    }
}

std::optional<TileGrid::Cell> PickerGrid::cellAt(int x, int y) const
{
    const grid::Layout grid = gridLayout();
    if (total() < 1)
        return std::nullopt;
    // A drag beyond the grid's edges counts at the nearest cell.
    const int px = std::clamp(x, 0, grid.gridWidth() - 1);
    const int py = std::clamp(y, 0, std::max(0, height() - 1));
    auto cell = grid.cellAt(px, py, m_firstRow);
    if (cell)
        cell->row = std::min(cell->row, grid.rowsNeeded(total()) - 1);
    return cell;
}

void PickerGrid::selectSpan(TileGrid::Cell anchor, TileGrid::Cell cell)
{
    TileSelection selection(total());
    selection.selectRectangle(tileGrid(), SpanCells(tileGrid(), anchor, cell));
    m_state.setSelection(selection);
}

bool PickerGrid::pressAt(int x, int y, bool contextual, Qt::KeyboardModifiers keys)
{
    m_press = Press::None;
    const grid::Layout grid = gridLayout();
    const std::int32_t tile = grid.tileAt(x, y, m_firstRow, total());
    const std::optional<TileGrid::Cell> cell = cellAt(x, y);
    if (!cell || (tile == 0 && !contextual))
        return false;
    const TileSelection& selection = m_state.selection();
    const bool onSelection = tile != 0 && selection.contains(tile) && selection.rectangle();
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

void PickerGrid::toggleTile(std::int32_t tile)
{
    const TileSelection& selection = m_state.selection();
    TileSelection changed = selection.total() == total() ? selection : TileSelection(total());
    changed.toggle(tile);
    m_state.setSelection(changed);
}

void PickerGrid::dragTo(int x, int y)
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
        const bool outside = x < 0 || y < 0 || x >= width() || y >= height();
        if (outside && !m_rightButton) {
            dragOut();
            return;
        }
        const std::optional<TileGrid::Cell> cell = cellAt(x, y);
        if (cell && cell != m_dragCell) {
            m_dragCell = cell;
            update();
        }
    }
}

void PickerGrid::releasePress()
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
    update();
    std::int64_t rows = m_dragCell->row - m_pressCell->row;
    // In 8x16 order a pair moves as a whole: the rectangle lands on an upper row.
    if (gridLayout().order == Order::Pairs)
        rows -= rows % 2;
    const TileGrid::Cell to{rect->column + m_dragCell->column - m_pressCell->column, rect->row + rows};
    const bool copy = m_pressCtrl || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    const DragMode mode = m_rightButton ? DragMode::Swap : copy ? DragMode::Copy : DragMode::Move;
    emit tilesDragged(*rect, to, mode);
}

void PickerGrid::dragOut()
{
    m_press = Press::None;
    update();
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

void PickerGrid::hoverAt(int x, int y)
{
    const std::int32_t tile = y < height() ? gridLayout().tileAt(x, y, m_firstRow, total()) : 0;
    if (tile != m_hover) {
        updateTile(m_hover);
        m_hover = tile;
        updateTile(m_hover);
    }
    emit pointedAt(tile);
}

std::int32_t PickerGrid::moveCursor(int dx, std::int64_t dy, bool extend)
{
    const TileGrid cells = tileGrid();
    const std::int32_t cursor = m_state.cursorTile();
    if (cursor < 1 || cursor > total()) {
        // The first arrow puts the cursor on the first tile in view.
        const std::int64_t first = cells.tileAt({0, m_firstRow});
        if (first <= total()) {
            m_state.setCursorTile(std::int32_t(first));
            m_anchor = cells.cellOf(first);
        }
        return 0;
    }
    const TileGrid::Cell from = cells.cellOf(cursor);
    const TileGrid::Cell to{std::clamp(from.column + dx, 0, cells.columns - 1),
                            std::clamp<std::int64_t>(from.row + dy, 0, gridLayout().rowsNeeded(total()) - 1)};
    const std::int64_t tile = cells.tileAt(to);
    if (tile > total())
        return 0;
    m_state.setCursorTile(std::int32_t(tile));
    if (extend)
        selectSpan(m_anchor.value_or(from), to);
    else
        m_anchor = to;
    return std::int32_t(tile);
}

QRect PickerGrid::cellRect(std::int32_t tile) const
{
    if (tile < 1)
        return {};
    const grid::Layout grid = gridLayout();
    const TileGrid::Cell place = grid.tileGrid().cellOf(tile);
    const std::int64_t row = place.row - m_firstRow;
    const int cell = grid.cellSize();
    if (row < 0 || row >= height() / cell)
        return {};
    return {place.column * cell, int(row) * cell, cell, cell};
}

} // namespace pw
