#pragma once

#include "browsergrid.h"
#include "numberlabels.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QScrollBar;

namespace pw {

class Canvas;
class TileDocument;

/// The tile browser: every tile of the open file, numbered, eight to a row.
/// It draws the document's bank and follows its changes; a click asks for the
/// tile through tilePicked.
class CHRPicker : public QWidget {
    Q_OBJECT
public:
    /// Gaps between the main window and the browser, at start-up and when the
    /// main window has been moved.
    static constexpr int kStartGap = 10;
    static constexpr int kFollowGap = 5;

    explicit CHRPicker(TileDocument& document);

    Canvas* TheIcons = nullptr;
    QScrollBar* Scroller = nullptr;
    QLabel* StatBar = nullptr;

    /// Snaps the window to whole rows and fits the controls and the scroll range to it.
    void SizeUp();
    /// Puts the browser's content area gap pixels right of window's, tops level.
    void placeBeside(const QWidget& window, int gap);

    void TheIcons_Paint(QPainter& painter, const QRect& area);
    /// Picks the tile under (x, y); answers false, as no drag follows.
    bool TheIcons_MouseDown(int x, int y);
    void Scroller_ValueChanged();
    void Event_Resized();
    /// The area of the grid where a tile's cell is shown now; empty when it is
    /// scrolled out of view.
    QRect cellRect(std::int32_t tile) const;
    /// The pointer is at (x, y) of the grid: the status line tells what lies there.
    void TheIcons_MouseMove(int x, int y);
    /// The status line's text when the pointer is not over a tile: the region.
    QString regionText() const;

signals:
    /// A tile was clicked (tile numbers from 1).
    void tilePicked(std::int32_t tile);
    /// A file was dropped on the browser.
    void fileDropped(const QString& path);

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
    /// The numbers' style or the cells' order changed.
    void followViewOptions();
    grid::Order order() const;

    TileDocument& m_doc;
    NumberLabels m_labels;
    bool m_glyphsAsked = false;
    bool m_sizing = false;
};

} // namespace pw
