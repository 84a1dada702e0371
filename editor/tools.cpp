#include "tools.h"

#include "blockedits.h"
#include "editgeometry.h"
#include "fill.h"
#include "line.h"
#include "tiledocument.h"

namespace pw {

namespace {

bool onPixels(const QPoint& pixel)
{
    return pixel.x() >= 0;
}

} // namespace

// --- the pen -----------------------------------------------------------------------

bool PenTool::press(int box, const QPoint& pixel)
{
    begin(box, QString());
    if (onPixels(pixel))
        paintPixel(pixel);
    return true;
}

void PenTool::drag(const QPoint& pixel)
{
    if (!onPixels(pixel)) {
        // Leaving the squares ends the segment: a stroke that comes back in
        // elsewhere must not be joined straight across pixels the pointer
        // never went over.
        m_context.strokeLast = QPoint(-1, -1);
        return;
    }
    // Join this pixel to the last one of the stroke, so that a fast drag leaves
    // no gaps between the positions the mouse reported. Every drag event
    // writes its pixel, even one the stroke already painted (the pen may have
    // changed since); the joining line adds only new pixels.
    const QPoint from = m_context.strokeLast;
    if (!onPixels(from) || pixel == from) {
        paintPixel(pixel);
        return;
    }
    for (const PixelPoint& p : LinePoints(from.x(), from.y(), pixel.x(), pixel.y()))
        if (QPoint(p.x, p.y) != from)
            paintPixel(QPoint(p.x, p.y));
}

void PenTool::release()
{
    // The stroke from press to release is one step.
    m_context.document.finishStroke();
}

void PenTool::begin(int box, const QString& text)
{
    m_context.strokeLast = QPoint(-1, -1);
    m_context.document.beginStroke(box, text);
}

void PenTool::paintPixel(const QPoint& pixel)
{
    // The joining line goes on through a disabled box without painting it.
    m_context.strokeLast = pixel;
    const int box = BoxOfBlockPixel(pixel);
    if (!m_context.state.boxEnabled(box))
        return;
    m_context.lineStart = pixel;
    m_context.state.setActiveBox(box);
    const QPoint inBox = PixelInBox(pixel);
    m_context.document.strokePixel(box, inBox.x(), inBox.y(), m_context.state.pen());
}

// --- the line ----------------------------------------------------------------------

bool LineTool::reaches(int box, const QPoint& pixel) const
{
    const QPoint from = m_context.lineStart;
    return onPixels(from) && onPixels(pixel) && (m_context.state.wholeBlock() || BoxOfBlockPixel(from) == box);
}

bool LineTool::press(int box, const QPoint& pixel)
{
    // The line and the drag that may follow it are one step.
    const QPoint from = m_context.lineStart;
    begin(box, tr("Line"));
    for (const PixelPoint& p : LinePoints(from.x(), from.y(), pixel.x(), pixel.y()))
        paintPixel(QPoint(p.x, p.y));
    return true;
}

// --- fill and pick --------------------------------------------------------------------

bool FillTool::press(int box, const QPoint& pixel)
{
    if (!onPixels(pixel))
        return false;
    TileDocument& document = m_context.document;
    const auto value = static_cast<std::uint8_t>(m_context.state.pen());
    if (m_context.state.wholeBlock()) {
        PixelPicture block = BlockPicture(document);
        std::array<bool, kBlockTiles> enabled{};
        for (int b = 0; b < kBoxCount; ++b)
            enabled[b] = m_context.state.boxEnabled(b);
        if (FloodFill(block, pixel.x(), pixel.y(), value, BlockPaintMask(enabled)))
            SetBlockPicture(document, block, tr("Fill"));
        return false;
    }
    TilePixels tile = document.box(box).pixels;
    const QPoint inBox = PixelInBox(pixel);
    if (FloodFill(tile, inBox.x(), inBox.y(), value))
        document.setBoxPixels(box, tile, tr("Fill"));
    return false;
}

bool PickTool::press(int /*box*/, const QPoint& pixel)
{
    if (!onPixels(pixel))
        return false;
    const QPoint inBox = PixelInBox(pixel);
    const TilePixels& pixels = m_context.document.box(BoxOfBlockPixel(pixel)).pixels;
    m_context.state.setPen(pixels[pixelIndex(inBox.x(), inBox.y())] & 3);
    return false;
}

// --- choosing the tool ------------------------------------------------------------------

Tools::Tools(TileDocument& document, EditorState& state, QObject* parent)
    : QObject(parent), m_context{document, state}, m_pen(m_context), m_line(m_context), m_fill(m_context),
      m_pick(m_context)
{
    // A box shown afresh (another tile, an undo) is no place to join a drag
    // to, and another file's pixels no place to start a line from.
    connect(&document, &TileDocument::boxChanged, this, [this] { m_context.strokeLast = QPoint(-1, -1); });
    connect(&document, &TileDocument::reset, this, [this] { m_context.lineStart = QPoint(-1, -1); });
}

Tools::~Tools() = default;

bool Tools::press(int box, const QPoint& pixel, Qt::KeyboardModifiers keys)
{
    EditorState& state = m_context.state;
    // A switched-off box takes no edits; its canvas takes no presses either.
    if (!state.boxEnabled(box))
        return false;
    state.setActiveBox(box);
    EditTool* tool = &m_pen;
    if (state.tool() == EditorState::Tool::Pick || (keys & Qt::ControlModifier))
        tool = &m_pick;
    else if ((keys & Qt::ShiftModifier) && m_line.reaches(box, pixel))
        tool = &m_line;
    else if (state.tool() == EditorState::Tool::Fill)
        tool = &m_fill;
    m_pressed = tool->press(box, pixel) ? tool : nullptr;
    return m_pressed != nullptr;
}

void Tools::drag(const QPoint& pixel)
{
    if (m_pressed)
        m_pressed->drag(pixel);
}

void Tools::release()
{
    if (m_pressed)
        m_pressed->release();
    m_pressed = nullptr;
}

} // namespace pw
