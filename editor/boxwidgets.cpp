#include "boxwidgets.h"

#include "editgeometry.h"
#include "editorstate.h"
#include "tiledocument.h"
#include "tools.h"

#include <QPainter>
#include <QPen>
#include <QRegion>

#include <algorithm>

namespace pw {

namespace {

constexpr int kTileEdgeWidth = 2;
constexpr int kCanvasSide = kTileSide * kEditScale + 1;
constexpr int kMarkerOutline = 2;
constexpr int kSwatchWidth = 32;
constexpr int kQuadrantSide = 16;
/// How far the active box's frame reaches beyond its canvas.
constexpr int kFrameWidth = 3;

/// The pointer over a box for each tool, in the order of EditorState::Tool.
constexpr std::array<Qt::CursorShape, 3> kToolCursors{Qt::CrossCursor, Qt::PointingHandCursor, Qt::WhatsThisCursor};

} // namespace

// --- the edit canvas -----------------------------------------------------------------

EditCanvas::EditCanvas(int box, const QString& name, const QRect& geometry, TileDocument& document, EditorState& state,
                       Tools& tools, QWidget* parent)
    : Canvas(name, geometry, parent), m_box(box), m_doc(document), m_state(state), m_tools(tools)
{
    const auto repaintIfMine = [this](int box) {
        if (box == m_box)
            update();
    };
    connect(&m_doc, &TileDocument::boxChanged, this, repaintIfMine);
    connect(&m_doc, &TileDocument::boxPixelChanged, this, [this](int box, int x, int y) {
        // Only the pixel's square is asked for, so the paint that follows fills
        // that square alone instead of rendering the whole canvas again.
        if (box == m_box)
            update(PixelSquare(x, y, m_state.gridShown()));
    });
    connect(&m_doc, &TileDocument::colorsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_doc, &TileDocument::reset, this, qOverload<>(&QWidget::update));
    connect(&m_state, &EditorState::gridShownChanged, this, qOverload<>(&QWidget::update));
    // The pointer shows the tool a press would use.
    const auto showTool = [this] { setCursor(kToolCursors[std::size_t(m_state.tool())]); };
    connect(&m_state, &EditorState::toolChanged, this, showTool);
    showTool();
}

void EditCanvas::paint(QPainter& painter, const QRect& area)
{
    if (!m_state.boxEnabled(m_box))
        return; // the erased background: a switched-off box shows nothing
    const QRect squares = area & QRect(0, 0, kTileSide * kEditScale, kTileSide * kEditScale);
    if (squares == QRect(0, 0, kTileSide * kEditScale, kTileSide * kEditScale)) {
        painter.drawImage(0, 0, m_doc.boxPicture(m_box, kEditScale));
    } else if (!squares.isEmpty()) {
        // A part of the canvas (a painted square, or an exposed strip): fill just
        // the squares it touches; the painter clips them to the area. Each is
        // filled in its pixel's display colour, which is the pen colour for a
        // pixel just painted and stays right if the pen changed since.
        const QPoint first = PixelAt(squares.left(), squares.top());
        const QPoint last = PixelAt(squares.right(), squares.bottom());
        const TilePixels& pixels = m_doc.box(m_box).pixels;
        for (int column = first.x(); column <= last.x(); ++column)
            for (int row = first.y(); row <= last.y(); ++row)
                painter.fillRect(PixelSquare(column, row, false), m_doc.colors()[pixels[pixelIndex(column, row)] & 3]);
    }
    if (m_state.gridShown()) {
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

bool EditCanvas::press(int x, int y, bool /*contextual*/)
{
    return m_tools.press(m_box, StrokePixelAt(m_box, x, y, m_state.wholeBlock()), pressModifiers());
}

void EditCanvas::drag(int x, int y)
{
    m_tools.drag(StrokePixelAt(m_box, x, y, m_state.wholeBlock()));
}

void EditCanvas::release()
{
    m_tools.release();
}

// --- the preview ---------------------------------------------------------------------

BoxPreview::BoxPreview(int box, const QString& name, const QRect& geometry, TileDocument& document, EditorState& state,
                       QWidget* parent)
    : Canvas(name, geometry, parent), m_box(box), m_doc(document), m_state(state)
{
    const auto repaintIfMine = [this](int box) {
        if (box == m_box)
            update();
    };
    connect(&m_doc, &TileDocument::boxChanged, this, repaintIfMine);
    connect(&m_doc, &TileDocument::boxPixelChanged, this, repaintIfMine);
    connect(&m_doc, &TileDocument::colorsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_doc, &TileDocument::reset, this, qOverload<>(&QWidget::update));
}

void BoxPreview::paint(QPainter& painter, const QRect& /*area*/)
{
    if (m_state.boxEnabled(m_box))
        painter.drawImage(0, 0, m_doc.boxPicture(m_box, kPreviewScale));
}

// --- the swatches ----------------------------------------------------------------------

SwatchBar::SwatchBar(const QRect& geometry, TileDocument& document, EditorState& state, QWidget* parent)
    : Canvas(QStringLiteral("ColorPicker"), geometry, parent), m_doc(document), m_state(state)
{
    connect(&m_doc, &TileDocument::colorsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_state, &EditorState::penChanged, this, qOverload<>(&QWidget::update));
}

void SwatchBar::paint(QPainter& painter, const QRect& /*area*/)
{
    const Palette& colours = m_doc.colors();
    for (int i = 0; i < 4; ++i)
        painter.fillRect(kSwatchWidth * i, 0, kSwatchWidth, 20, colours[i]);
    const int c = m_state.pen();
    // Filled with the pen's colour and outlined in black or white, whichever
    // stands out from it: on the swatch the outline shows, and below it, on the
    // window's background, the fill or the outline does, whatever the colour.
    const QColor fill = colours[c];
    const QColor outline = ScreenColor(ContrastingColour(NesRgb(fill)));
    const int left = kSwatchWidth * c;
    const QPoint corners[3] = {{left + 4, 32}, {left + 28, 32}, {left + 16, 16}};
    painter.setPen(QPen(outline, kMarkerOutline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fill);
    painter.drawPolygon(corners, 3);
}

bool SwatchBar::press(int x, int /*y*/, bool contextual)
{
    const int swatch = std::clamp(x / kSwatchWidth, 0, 3);
    if (contextual) {
        emit colourAsked(swatch);
    } else {
        m_state.setPen(swatch);
        update(); // the same swatch again shows the click as well
    }
    return false;
}

// --- the next box ------------------------------------------------------------------------

NextBoxIndicator::NextBoxIndicator(const QRect& geometry, EditorState& state, QWidget* parent)
    : Canvas(QStringLiteral("LoadInto"), geometry, parent), m_state(state)
{
    connect(&m_state, &EditorState::nextBoxChanged, this, qOverload<>(&QWidget::update));
}

void NextBoxIndicator::paint(QPainter& painter, const QRect& /*area*/)
{
    painter.fillRect(0, 0, 31, 31, Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 0, 31);
    painter.drawLine(0, 0, 31, 0);
    painter.drawLine(0, 31, 31, 31);
    painter.drawLine(31, 0, 31, 31);
    painter.drawLine(15, 0, 15, 31);
    painter.drawLine(0, 15, 31, 15);
    // The quadrant of the next box, solid up to and including its border lines.
    const int next = m_state.nextBox();
    const int left = next % 2 ? 15 : 0;
    const int top = next / 2 ? 15 : 0;
    painter.fillRect(left, top, next % 2 ? 31 : 15, next / 2 ? 31 : 15, Qt::black);
}

bool NextBoxIndicator::press(int x, int y, bool /*contextual*/)
{
    m_state.setNextBox(x / kQuadrantSide + 2 * (y / kQuadrantSide));
    return false;
}

// --- the active box's frame ----------------------------------------------------------------

ActiveBoxFrame::ActiveBoxFrame(const std::array<EditCanvas*, kBoxCount>& boxes, EditorState& state, QWidget* parent)
    : Canvas(QStringLiteral("ActiveBoxFrame"), {}, parent), m_boxes(boxes), m_state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the ring is drawn: around the whole block, the gaps between the
    // boxes and what lies in them stay as they are.
    setAutoFillBackground(false);
    stackUnder(m_boxes[0]);
    connect(&m_state, &EditorState::activeBoxChanged, this, &ActiveBoxFrame::follow);
    connect(&m_state, &EditorState::wholeBlockChanged, this, &ActiveBoxFrame::follow);
    follow();
}

void ActiveBoxFrame::follow()
{
    QRect framed = m_boxes[std::size_t(m_state.activeBox())]->geometry();
    if (m_state.wholeBlock())
        for (const EditCanvas* box : m_boxes)
            framed |= box->geometry();
    setGeometry(framed.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
    update();
}

void ActiveBoxFrame::paint(QPainter& painter, const QRect& /*area*/)
{
    const QRect all = rect();
    painter.setClipRegion(QRegion(all).subtracted(all.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth)));
    painter.fillRect(all, palette().color(QPalette::Highlight));
}

} // namespace pw
