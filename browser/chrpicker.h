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

class QLabel;
class QScrollBar;

namespace pw {

class Canvas;
class EditorState;

/// The tile browser: every tile of the open file, numbered, in 8, 16 or 32
/// columns at 1x to 4x. A plain click asks for the tile through tilePicked;
/// Shift+click and Shift+drag select a rectangle, Ctrl+click one tile more or
/// less, and the arrows move a keyboard cursor. The selection and the cursor
/// live in the editor state; what is done to the selected tiles is asked for
/// through the signals below and done by the tile groups' controller.
class CHRPicker : public QWidget {
    Q_OBJECT
public:
    /// Gaps between the main window and the browser, at start-up and when the
    /// main window has been moved.
    static constexpr int kStartGap = 10;
    static constexpr int kFollowGap = 5;

    CHRPicker(TileDocument& document, EditorState& state);

    Canvas* TheIcons = nullptr;
    QScrollBar* Scroller = nullptr;
    QLabel* StatBar = nullptr;

    /// The grid as the view options make it now: columns, zoom and order.
    grid::Layout layout() const;

    /// Snaps the window to whole rows and fits the controls and the scroll range to it.
    void SizeUp();
    /// Puts the browser's content area gap pixels right of window's, tops level.
    void placeBeside(const QWidget& window, int gap);

    void TheIcons_Paint(QPainter& painter, const QRect& area);
    /// A press at (x, y) of the grid; answers whether drags follow.
    bool TheIcons_MouseDown(int x, int y, bool contextual = false);
    void Scroller_ValueChanged();
    void Event_Resized();
    /// The area of the grid where a tile's cell is shown now; empty when it is
    /// scrolled out of view.
    QRect cellRect(std::int32_t tile) const;
    /// The pointer is at (x, y) of the grid: the status line tells what lies there.
    void TheIcons_MouseMove(int x, int y);
    /// The region shown, for the status line.
    QString regionText() const;
    /// Scrolls as little as needed to bring the tile's cell into view.
    void scrollToTile(std::int32_t tile);

    /// Asks for the selection to be laid out in an arrangement: emits
    /// arrangeSelectionRequested with the selected tiles and the rectangle's
    /// width (a set of tiles comes as one row). Nothing when none is selected.
    void requestArrangeSelection();

signals:
    /// A tile was clicked, or Return typed on the cursor's tile (tile numbers from 1).
    void tilePicked(std::int32_t tile);
    /// A file was dropped on the browser.
    void fileDropped(const QString& path);
    /// The selected rectangle was dragged so that its upper left cell lands on to.
    void tilesDragged(const pw::TileRect& from, const pw::TileGrid::Cell& to, pw::DragMode mode);
    /// A right click that dragged nothing: the context menu, at a global position.
    void contextMenuRequested(const QPoint& globalPos);
    /// Delete was typed: the selected tiles are to be blanked.
    void deleteRequested();
    /// The selection is to go into an arrangement (see requestArrangeSelection);
    /// tiles row by row, width of them to a row.
    void arrangeSelectionRequested(const std::vector<std::int32_t>& tiles, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTiles(const std::vector<std::int32_t>& tiles);
    void startAfresh();
    /// The numbers' style, the columns, the zoom or the cells' order changed.
    void followViewOptions();
    TileGrid tileGrid() const { return layout().tileGrid(); }
    std::int32_t total() const;
    /// The status line when the pointer is over no tile.
    void showRestingStatus();
    /// Repaints a tile's cell when it is in view.
    void updateTile(std::int32_t tile);
    /// Moves a box's mark when the box shows another tile.
    void followBox(int box);

    void paintCell(QPainter& painter, std::int32_t tile, const QRect& cell, const grid::Layout& grid);
    void paintMarks(QPainter& painter, const QRect& area);
    /// The grid cell of the whole grid that canvas point (x, y) lies in, kept within the bank's rows.
    std::optional<TileGrid::Cell> cellAt(int x, int y) const;
    /// Selects the rectangle between the anchor and cell.
    void selectSpan(TileGrid::Cell anchor, TileGrid::Cell cell);
    /// Moves the cursor by (dx, dy) cells; with extend, the selection spans from the anchor.
    void moveCursor(int dx, std::int64_t dy, bool extend);
    void TheIcons_Drag(int x, int y);
    void TheIcons_Release();
    /// Ctrl+click: one tile more or less in the selection.
    void toggleTile(std::int32_t tile);
    /// Hands the dragged selection over to another window of the program.
    void dragOut();

    TileDocument& m_doc;
    EditorState& m_state;
    NumberLabels m_labels;
    bool m_glyphsAsked = false;
    bool m_sizing = false;
    std::int32_t m_hover = 0;
    /// The tile each box's mark was last drawn for: a box whose pixels alone
    /// change leaves its mark, and the picker, as they were.
    std::array<std::int32_t, kBoxCount> m_marked{};
    /// The grid as the window was last sized for it.
    grid::Layout m_shown;

    /// Where a Shift+click or Shift+arrow spans the selection from.
    std::optional<TileGrid::Cell> m_anchor;
    /// What the held button is doing.
    enum class Press { None, Span, Pick, Drag };
    Press m_press = Press::None;
    bool m_rightButton = false;
    bool m_pressCtrl = false;
    std::optional<TileGrid::Cell> m_pressCell;
    std::optional<TileGrid::Cell> m_dragCell;
    QPoint m_pressGlobal;
};

} // namespace pw
