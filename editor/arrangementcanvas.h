#pragma once

#include "arrangements.h"
#include "arrangementtools.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <array>
#include <unordered_map>
#include <vector>

namespace pw {

class EditorState;
class TileDocument;

inline constexpr int kMinArrangementZoom = 1;
inline constexpr int kMaxArrangementZoom = 8;

/// One arrangement as a picture at a zoom of 1x to 8x, each cell in its set's
/// colours, with tile and pixel grids drawn in two tones so that they show on
/// any colour. The pen, line, fill and pick tools paint through it into the
/// bank; keys edit the cell under the pointer, and tiles dragged from the
/// picker land where they are dropped.
class ArrangementCanvas : public QWidget {
    Q_OBJECT
public:
    ArrangementCanvas(TileDocument& document, EditorState& state, Arrangements::Id id, QWidget* parent = nullptr);

    Arrangements::Id id() const { return m_id; }
    /// The arrangement shown, or null once it was deleted.
    const Arrangement* arrangement() const;
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    bool tileGrid() const { return m_tileGrid; }
    void setTileGrid(bool shown);
    bool pixelGrid() const { return m_pixelGrid; }
    void setPixelGrid(bool shown);
    /// The cell keys edit: the last one the pointer was over.
    void setCurrentCell(const QPoint& cell);

    /// The arrangement's pixel under a position on the canvas (truncated
    /// toward zero, so that positions left of or above it stay outside).
    QPoint pixelAt(const QPoint& position) const;
    /// The cells asked to repaint since the count was last taken (for the benchmark).
    int takeCellsRepainted();

    /// Edits the current cell as one undo step.
    void emptyCell();
    void flipCell(bool horizontal);
    void setCellSet(int set);
    /// Lays dragged tiles from a cell as one undo step; false when none landed.
    bool dropTiles(const QPoint& cell, int width, const std::vector<std::int32_t>& tiles);

signals:
    void currentCellChanged(const QPoint& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Renders every cell again (a new arrangement, new colours).
    void rebuild();
    void paintArea(QPainter& painter, const QRect& area);
    void renderCell(int index);
    QRect cellRect(int index) const;
    void updateColours();
    void tilesChanged(const std::vector<std::int32_t>& tiles);
    void tilePixelChanged(std::int32_t tile, int x, int y);
    void changeCell(const Arrangement& after, const QString& text);

    TileDocument& m_doc;
    EditorState& m_state;
    Arrangements::Id m_id;
    ArrangementTools m_tools;
    int m_zoom = 2;
    bool m_tileGrid = true;
    bool m_pixelGrid = false;
    QPoint m_cell{0, 0};
    /// The arrangement at 1x; cells are rendered into it when their tiles change.
    QImage m_picture;
    /// The cells (row-major indexes) showing each bank tile.
    std::unordered_map<std::int32_t, std::vector<int>> m_cellsOf;
    std::array<std::array<QRgb, 4>, kPaletteSetCount> m_colours{};
    int m_cellsRepainted = 0;
    bool m_pressed = false;
};

} // namespace pw
