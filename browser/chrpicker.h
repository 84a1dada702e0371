#pragma once

#include "browsergrid.h"
#include "tiledocument.h"
#include "tilegroups.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QScrollBar;

namespace pw {

class EditorState;
class PickerGrid;

/// The tile browser: every tile of the open file, numbered, in 8, 16 or 32
/// columns at 1x to 4x, with a scroll bar and a status line. A plain click
/// asks for the tile through tilePicked; Shift+click and Shift+drag select a
/// rectangle, Ctrl+click one tile more or less, and the arrows move a keyboard
/// cursor. The selection and the cursor live in the editor state; what is done
/// to the selected tiles is asked for through the signals below and done by
/// the tile groups' controller.
class CHRPicker : public QWidget {
    Q_OBJECT
public:
    /// Gaps between the main window and the browser, at start-up and when the
    /// main window has been moved.
    static constexpr int kStartGap = 10;
    static constexpr int kFollowGap = 5;

    CHRPicker(TileDocument& document, EditorState& state);

    /// The grid of cells (object name "TheIcons"), its scroll bar and the status line.
    PickerGrid* grid() const { return m_grid; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QLabel* statusLine() const { return m_status; }

    /// Snaps the window to whole rows and fits the controls and the scroll range to it.
    void fitToRows();
    /// Puts the browser's content area gap pixels right of window's, tops level.
    void placeBeside(const QWidget& window, int gap);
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The region shown, for the status line.
    QString regionText() const;
    void startAfresh();
    /// The numbers' style, the columns, the zoom or the cells' order changed.
    void followViewOptions();
    grid::Layout gridLayout() const;
    TileGrid tileGrid() const { return gridLayout().tileGrid(); }
    std::int32_t total() const;
    /// The status line when the pointer is over no tile.
    void showRestingStatus();
    /// The status line for the tile under the pointer (0: none).
    void showPointed(std::int32_t tile);
    /// Moves the cursor by (dx, dy) cells and brings it into view.
    void moveCursor(int dx, std::int64_t dy, bool extend);

    TileDocument& m_doc;
    EditorState& m_state;
    bool m_sizing = false;
    /// The grid as the window was last sized for it.
    grid::Layout m_shown;

    PickerGrid* m_grid = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace pw
