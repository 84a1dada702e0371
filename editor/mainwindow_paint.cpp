// Painting pixels on the edit canvases, and the palette.
#include "mainwindow.h"

#include "canvas.h"
#include "colourscontroller.h"
#include "dialogs.h"
#include "editgeometry.h"
#include "editorstate.h"
#include "tools.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace pw {

namespace {

constexpr int kTileEdgeWidth = 2;
constexpr int kCanvasSide = kTileSide * kEditScale + 1;
constexpr int kMarkerOutline = 2;

} // namespace

bool MainWindow::Edit_MouseDown(int box, int x, int y)
{
    const QPoint pixel = StrokePixelAt(box, x, y, m_state->wholeBlock());
    return m_tools->press(box, pixel, editCanvas(box)->pressModifiers());
}

void MainWindow::Edit_MouseDrag(int box, int x, int y)
{
    m_tools->drag(StrokePixelAt(box, x, y, m_state->wholeBlock()));
}

void MainWindow::Edit_MouseUp(int /*box*/)
{
    m_tools->release();
}

void MainWindow::Edit_Paint(int box, QPainter& painter, const QRect& area)
{
    if (!m_state->boxEnabled(box))
        return; // the erased background: a switched-off box shows nothing
    const QRect squares = area & QRect(0, 0, kTileSide * kEditScale, kTileSide * kEditScale);
    if (squares == QRect(0, 0, kTileSide * kEditScale, kTileSide * kEditScale)) {
        painter.drawImage(0, 0, TempCHRPicture(box, kEditScale));
    } else if (!squares.isEmpty()) {
        // A part of the canvas (a painted square, or an exposed strip): fill just
        // the squares it touches; the painter clips them to the area. Each is
        // filled in its pixel's display colour, which is the pen colour for a
        // pixel just painted and stays right if the pen changed since.
        const QPoint first = PixelAt(squares.left(), squares.top());
        const QPoint last = PixelAt(squares.right(), squares.bottom());
        for (int column = first.x(); column <= last.x(); ++column)
            for (int row = first.y(); row <= last.y(); ++row)
                painter.fillRect(PixelSquare(column, row, false),
                                 Colors()[TempCHRData(box)[pixelIndex(column, row)] & 3]);
    }
    if (m_state->gridShown()) {
        // In a colour that shows on each of the four, so no line vanishes on its pixels.
        const QColor grid = m_doc.gridColor();
        painter.setPen(grid);
        for (int i = 1; i < kTileSide; ++i) {
            painter.drawLine(kEditScale * i, 0, kEditScale * i, 127);
            painter.drawLine(0, kEditScale * i, 127, kEditScale * i);
        }
        // The tile's edges are twice as thick, and the neighbouring box draws its
        // own, so where two tiles of the block meet reads as a tile border, not
        // as one more pixel line.
        const int far = kCanvasSide - kTileEdgeWidth;
        painter.fillRect(0, 0, kCanvasSide, kTileEdgeWidth, grid);
        painter.fillRect(0, far, kCanvasSide, kTileEdgeWidth, grid);
        painter.fillRect(0, 0, kTileEdgeWidth, kCanvasSide, grid);
        painter.fillRect(far, 0, kTileEdgeWidth, kCanvasSide, grid);
    }
}

void MainWindow::ColorChange(bool repaintBoxes, bool /*updatePen*/)
{
    // The pen colour is no copy kept in the canvases: painting asks for
    // the pen's colour from the state, so only the swatches' marker needs redrawing.
    if (repaintBoxes)
        for (int box = 0; box < kBoxCount; ++box)
            repaintBox(box);
    control(QStringLiteral("ColorPicker"))->update();
}

bool MainWindow::ColorPicker_MouseDown(int x, int /*y*/, bool contextual)
{
    const int swatch = std::clamp(x / 32, 0, 3);
    if (contextual) {
        m_colours->chooseNesColour(swatch);
    } else {
        m_state->setPen(swatch);
        ColorChange(false, true);
    }
    return false;
}

void MainWindow::ColorPicker_Paint(QPainter& painter)
{
    for (int i = 0; i < 4; ++i)
        painter.fillRect(32 * i, 0, 32, 20, Colors()[i]);
    const int c = m_state->pen();
    // Filled with the pen's colour and outlined in black or white, whichever
    // stands out from it: on the swatch the outline shows, and below it, on the
    // window's background, the fill or the outline does, whatever the colour.
    const QColor fill = Colors()[c];
    const QColor outline = ScreenColor(ContrastingColour(NesRgb(fill)));
    const QPoint corners[3] = {{32 * c + 4, 32}, {32 * c + 28, 32}, {32 * c + 16, 16}};
    painter.setPen(QPen(outline, kMarkerOutline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fill);
    painter.drawPolygon(corners, 3);
}

} // namespace pw
