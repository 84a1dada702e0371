/*
 * Turns presses, drags and releases on arrangement pixels into edits of the bank tiles those
 * pixels show, through the document's tile strokes, so a press, its drags and its release become
 * one undo step. m_painting says a pen stroke is open and m_last holds the last pixel painted,
 * which joins drags and starts Shift lines. Fill and pick act on the press alone. The cells
 * namespace holds pure edits that take an arrangement by value and return it changed, or unchanged
 * when the cell or value is out of range.
 */
#include "arrangementtools.h"

#include "editorstate.h"
#include "fill.h"
#include "line.h"
#include "tiledocument.h"

#include <QCoreApplication>

namespace pw {

ArrangementTools::ArrangementTools(TileDocument& document, EditorState& state) : m_doc(document), m_state(state) { }

int ArrangementValue(const Arrangement& arrangement, const TileDocument& document, int x, int y)
{
    // The value is -1 when the pixel is off the arrangement, its cell shows no tile, or that tile
    // is not in the bank.
    const std::optional<TilePoint> point = ArrangementPixel(arrangement, x, y);
    if (!point || !document.core().contains(point->tile))
        return -1;
    return document.core().bank().at(point->tile, point->x, point->y);
}

bool ArrangementTools::press(const Arrangement& arrangement, const QPoint& pixel, Qt::KeyboardModifiers keys)
{
    // A stroke left open, as by a release that never came, is closed before anything new starts.
    release();
    if (!HasPixel(arrangement, pixel))
        return false;
    if (keys & Qt::ControlModifier) {
        pick(arrangement, pixel);
        return false;
    }
    // m_last starts at (-1, -1) and may come from a larger arrangement, so Shift gives a line only
    // when that pixel lies in this one; otherwise the press paints one point.
    const bool line = (keys & Qt::ShiftModifier) && HasPixel(arrangement, m_last);
    // A line is always drawn with the pen, whatever tool is chosen.
    switch (line ? EditorState::Tool::Pen : m_state.tool()) {
    case EditorState::Tool::Pick: pick(arrangement, pixel); return false;
    case EditorState::Tool::Fill: fill(arrangement, pixel); return false;
    case EditorState::Tool::Pen: break;
    }
    m_doc.beginTileStroke(line ? QCoreApplication::translate("pw::Tools", "Line") : QString());
    m_painting = true;
    if (line)
        paintLine(arrangement, m_last, pixel);
    else
        paint(arrangement, pixel);
    // Only the pen answers true; pick, fill and Ctrl return false, so no drags follow them.
    return true;
}

void ArrangementTools::drag(const Arrangement& arrangement, const QPoint& pixel)
{
    if (!m_painting || !HasPixel(arrangement, pixel))
        return;
    // A fast drag skips pixels between two events: the line joins them, from
    // the pixel after the last one painted.
    if (!HasPixel(arrangement, m_last)) {
        paint(arrangement, pixel);
        return;
    }
    const std::vector<PixelPoint> points = LinePoints(m_last.x(), m_last.y(), pixel.x(), pixel.y());
    // Index 0 is m_last itself, already painted, so each pixel is stroked once.
    for (std::size_t i = 1; i < points.size(); ++i)
        paint(arrangement, {points[i].x, points[i].y});
}

void ArrangementTools::release()
{
    if (!m_painting)
        return;
    m_painting = false;
    m_doc.finishStroke();
}

void ArrangementTools::paint(const Arrangement& arrangement, const QPoint& pixel)
{
    // m_last moves even on an empty cell, so a drag across empty cells still joins up beyond them.
    m_last = pixel;
    const std::optional<TilePoint> point = ArrangementPixel(arrangement, pixel.x(), pixel.y());
    if (!point)
        return;
    // Painting a pixel its value already has would repaint every cell of the tile for nothing.
    if (m_doc.core().contains(point->tile) && m_doc.core().bank().at(point->tile, point->x, point->y) == m_state.pen())
        return;
    m_doc.strokeTilePixel(point->tile, point->x, point->y, m_state.pen());
}

void ArrangementTools::paintLine(const Arrangement& arrangement, const QPoint& from, const QPoint& to)
{
    for (const PixelPoint& p : LinePoints(from.x(), from.y(), to.x(), to.y()))
        paint(arrangement, {p.x, p.y});
}

void ArrangementTools::fill(const Arrangement& arrangement, const QPoint& pixel)
{
    const int width = arrangement.width * kTileSide;
    const int height = arrangement.height * kTileSide;
    // The picture covers the whole arrangement, width * kTileSide by height * kTileSide pixels,
    // with empty cells masked out.
    PixelPicture picture(width, height);
    PaintMask paintable(std::size_t(width) * height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int value = ArrangementValue(arrangement, m_doc, x, y);
            // Empty cells are neither painted nor crossed.
            if (value >= 0) {
                picture.values[std::size_t(y) * width + x] = std::uint8_t(value);
                paintable[std::size_t(y) * width + x] = true;
            }
        }
    const PixelPicture before = picture;
    // FloodFill answering false means nothing changed, and then no undo step is made.
    if (!FloodFill(picture, pixel.x(), pixel.y(), std::uint8_t(m_state.pen()), paintable))
        return;
    m_doc.beginTileStroke(QCoreApplication::translate("pw::Tools", "Fill"));
    // Only changed pixels are stroked; a tile shown in several cells may be written more than
    // once, always with the same value.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.values[std::size_t(y) * width + x] != before.values[std::size_t(y) * width + x])
                if (const auto point = ArrangementPixel(arrangement, x, y))
                    m_doc.strokeTilePixel(point->tile, point->x, point->y, m_state.pen());
    m_doc.finishStroke();
    m_last = pixel;
}

void ArrangementTools::pick(const Arrangement& arrangement, const QPoint& pixel)
{
    const int value = ArrangementValue(arrangement, m_doc, pixel.x(), pixel.y());
    // An empty cell leaves the pen as it is.
    if (value >= 0)
        m_state.setPen(value);
}

} // namespace pw

namespace pw::cells {

Arrangement emptied(Arrangement arrangement, int x, int y)
{
    if (!arrangement.contains(x, y))
        return arrangement;
    ArrangementCell& cell = arrangement.cell(x, y);
    // A nametable keeps its cell and only resets the byte, which shows the first tile of its
    // pattern table; a free cell goes back to its defaults, flips and palette too.
    if (arrangement.kind == ArrangementKind::Nametable)
        cell.tile = 0;
    else
        cell = {};
    return arrangement;
}

Arrangement flipped(Arrangement arrangement, int x, int y, bool horizontal)
{
    if (!arrangement.contains(x, y) || arrangement.kind == ArrangementKind::Nametable)
        return arrangement;
    ArrangementCell& cell = arrangement.cell(x, y);
    if (horizontal)
        cell.flipH = !cell.flipH;
    else
        cell.flipV = !cell.flipV;
    return arrangement;
}

Arrangement inSet(Arrangement arrangement, int x, int y, int set)
{
    if (!arrangement.contains(x, y) || set < 0)
        return arrangement;
    if (arrangement.kind == ArrangementKind::Nametable) {
        // An attribute area covers 2x2 cells: cell (5, 3) sets area column 2 of area row 1.
        if (set < 4)
            arrangement.areaPalettes[std::size_t(y / 2) * kAttributeAreaWidth + std::size_t(x / 2)] = std::uint8_t(set);
    } else if (set < kPaletteSetCount) {
        arrangement.cell(x, y).palette = std::uint8_t(set);
    }
    return arrangement;
}

std::optional<Arrangement> dropped(Arrangement arrangement, int x, int y, int width,
                                   const std::vector<std::int32_t>& tiles)
{
    if (width <= 0)
        return std::nullopt;
    bool landed = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Tile i goes to column i % width and row i / width: width 2 and four tiles dropped at (3,
        // 1) land on (3, 1), (4, 1), (3, 2) and (4, 2); those off the edge are skipped.
        const int cx = x + int(i) % width;
        const int cy = y + int(i) / width;
        if (!arrangement.contains(cx, cy))
            continue;
        std::int32_t tile = tiles[i];
        if (arrangement.kind == ArrangementKind::Nametable) {
            // The byte the NES reads: only tiles of the nametable's pattern table have one.
            tile -= arrangement.patternBase + 1;
            if (tile < 0 || tile >= kPatternTableTiles)
                continue;
            arrangement.cell(cx, cy).tile = tile;
        } else {
            arrangement.cell(cx, cy).tile = tile;
        }
        landed = true;
    }
    if (!landed)
        return std::nullopt;
    return arrangement;
}

} // namespace pw::cells
