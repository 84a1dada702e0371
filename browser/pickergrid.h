#pragma once

#include "browsergrid.h"
#include "numberlabels.h"
#include "tiledocument.h"
#include "tilegroups.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pw {

class EditorState;

/// The picker's cells: every tile of the open file from the scroll row down,
/// with the selection, the cursor, the boxes' marks and the tile under the
/// pointer drawn over them. It paints from the document and the editor state,
/// repaints only the cells a change touches, changes the selection and the
/// cursor through the state, and tells its window what else the user did.
class PickerGrid : public QWidget {
    Q_OBJECT
public:
    PickerGrid(TileDocument& document, EditorState& state, QWidget* parent);

    /// The grid as the view options make it now: columns, zoom and order.
    grid::Layout gridLayout() const;
    /// The row of the whole grid shown at the top: the window's scroll value.
    int firstRow() const { return m_firstRow; }
    void setFirstRow(int row);
    /// Whole rows that fit in the widget's height.
    int rowsShown() const { return height() / gridLayout().cellSize(); }

    /// The area where a tile's cell is shown now; empty when it is scrolled out of view.
    QRect cellRect(std::int32_t tile) const;
    /// The tile under the pointer, 0 when none.
    std::int32_t hoveredTile() const { return m_hover; }

    /// Another file or region: no anchor, no tile under the pointer, the boxes' marks afresh.
    void startAfresh();
    /// Moves the cursor by (dx, dy) cells; with extend, the selection spans
    /// from the anchor. Answers the tile to bring into view, 0 for none.
    std::int32_t moveCursor(int dx, std::int64_t dy, bool extend);
    /// A press at (x, y) with keys held; answers whether drags follow.
    bool pressAt(int x, int y, bool contextual = false, Qt::KeyboardModifiers keys = {});

signals:
    /// A tile was clicked (tile numbers from 1).
    void tilePicked(std::int32_t tile);
    /// The selected rectangle was dragged so that its upper left cell lands on to.
    void tilesDragged(const pw::TileRect& from, const pw::TileGrid::Cell& to, pw::DragMode mode);
    /// A right click that dragged nothing: the context menu, at a global position.
    void contextMenuRequested(const QPoint& globalPos);
    /// The pointer moved over tile, or off the tiles (0).
    void pointedAt(std::int32_t tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::int32_t total() const;
    TileGrid tileGrid() const { return gridLayout().tileGrid(); }
    /// Repaints a tile's cell when it is in view.
    void updateTile(std::int32_t tile);
    /// Repaints the cells of the tiles that changed.
    void showTiles(const std::vector<std::int32_t>& tiles);
    /// Moves a box's mark when the box shows another tile.
    void followBox(int box);

    void paintCell(QPainter& painter, std::int32_t tile, const QRect& cell, const grid::Layout& grid);
    void paintCells(QPainter& painter, const QRect& area);
    void paintMarks(QPainter& painter, const QRect& area);

    /// The pointer is at (x, y): the tile there is tinted and told.
    void hoverAt(int x, int y);
    /// The grid cell of the whole grid that point (x, y) lies in, kept within the bank's rows.
    std::optional<TileGrid::Cell> cellAt(int x, int y) const;
    /// Selects the rectangle between the anchor and cell.
    void selectSpan(TileGrid::Cell anchor, TileGrid::Cell cell);
    void dragTo(int x, int y);
    void releasePress();
    /// Ctrl+click: one tile more or less in the selection.
    void toggleTile(std::int32_t tile);
    /// Hands the dragged selection over to another window of the program.
    void dragOut();

    TileDocument& m_doc;
    EditorState& m_state;
    NumberLabels m_labels;
    bool m_glyphsAsked = false;
    int m_firstRow = 0;
    std::int32_t m_hover = 0;
    /// The tile each box's mark was last drawn for: a box whose pixels alone
    /// change leaves its mark, and the grid, as they were.
    std::array<std::int32_t, kBoxCount> m_marked{};

    /// Where a Shift+click or Shift+arrow spans the selection from.
    std::optional<TileGrid::Cell> m_anchor;
    /// What the held button is doing.
    enum class Press { None, Span, Drag };
    Press m_press = Press::None;
    /// Whether the press asked for drags and the release.
    bool m_dragging = false;
    bool m_rightButton = false;
    bool m_pressCtrl = false;
    std::optional<TileGrid::Cell> m_pressCell;
    std::optional<TileGrid::Cell> m_dragCell;
    QPoint m_pressGlobal;
};

} // namespace pw
