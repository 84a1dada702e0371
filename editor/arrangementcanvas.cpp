/*
 * Shows one arrangement, found by id in the document, as a 1x picture scaled up by the zoom, and
 * keeps it in step with the document's signals. rebuild renders every cell and indexes which cells
 * show each bank tile. tilesChanged and tilePixelChanged use that index to re-render only the
 * cells, or single pixels, that a tile edit touches. paintEvent draws just the rectangles asked
 * for, then the grids and the current cell's focus box. Mouse input goes to ArrangementTools while
 * a left press they took is held. Keys and drops build a new arrangement with the cells helpers
 * and hand it to changeCell as one undo step.
 */
#include "arrangementcanvas.h"

#include "dialogs.h"
#include "editorstate.h"
#include "tiledocument.h"
#include "tiledrag.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace pw {

ArrangementCanvas::ArrangementCanvas(TileDocument& document, EditorState& state, Arrangements::Id id, QWidget* parent)
    : QWidget(parent), m_doc(document), m_state(state), m_id(id), m_tools(document, state)
{
    setObjectName(QStringLiteral("ArrangementCanvas"));
    // Mouse tracking lets mouseMoveEvent move the current cell with no button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Opaque painting: paintEvent must cover every rectangle it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Colours come first, because rebuild renders cells with them.
    updateColours();
    rebuild();
    connect(&m_doc, &TileDocument::tilePixelChanged, this, &ArrangementCanvas::tilePixelChanged);
    connect(&m_doc, &TileDocument::tilesChanged, this, &ArrangementCanvas::tilesChanged);
    connect(&m_doc, &TileDocument::paletteChanged, this, [this] {
        updateColours();
        rebuild();
    });
    connect(&m_doc, &TileDocument::reset, this, &ArrangementCanvas::rebuild);
    connect(&m_doc.arrangements(), &Arrangements::arrangementChanged, this, [this](Arrangements::Id changed) {
        if (changed == m_id)
            rebuild();
    });
    // A list change can move or delete this arrangement, so the picture is rebuilt from the lookup
    // by id.
    connect(&m_doc.arrangements(), &Arrangements::listChanged, this, &ArrangementCanvas::rebuild);
}

const Arrangement* ArrangementCanvas::arrangement() const
{
    // Looked up by id each time, since inserts and deletes shift indexes; -1 means deleted and
    // gives null.
    const int index = m_doc.arrangements().indexOf(m_id);
    return index < 0 ? nullptr : &m_doc.arrangements().at(index);
}

void ArrangementCanvas::setZoom(int zoom)
{
    // The picture stays at 1x; rebuild sets the widget's fixed size from the new zoom.
    zoom = std::clamp(zoom, kMinArrangementZoom, kMaxArrangementZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    rebuild();
}

void ArrangementCanvas::setTileGrid(bool shown)
{
    m_tileGrid = shown;
    update();
}

void ArrangementCanvas::setPixelGrid(bool shown)
{
    m_pixelGrid = shown;
    update();
}

void ArrangementCanvas::setCurrentCell(const QPoint& cell)
{
    const Arrangement* a = arrangement();
    // Cells outside the arrangement and the cell already current are ignored, and no signal is
    // emitted for them.
    if (!a || !a->contains(cell.x(), cell.y()) || cell == m_cell)
        return;
    const QRect before = QRect(m_cell * kTileSide * m_zoom, QSize(kTileSide, kTileSide) * m_zoom);
    m_cell = cell;
    // The old and new cells' squares, grown by a pixel on each side, are repainted so the focus
    // box moves.
    update(before.adjusted(-1, -1, 1, 1));
    update(QRect(m_cell * kTileSide * m_zoom, QSize(kTileSide, kTileSide) * m_zoom).adjusted(-1, -1, 1, 1));
    emit currentCellChanged(m_cell);
}

QPoint ArrangementCanvas::pixelAt(const QPoint& position) const
{
    // Integer division truncates toward zero: -1 would land on pixel 0.
    const auto along = [this](int v) { return v < 0 ? -1 : v / m_zoom; };
    // At zoom 2, x = 5 gives pixel 2 and x = -1 gives -1, not 0.
    return {along(position.x()), along(position.y())};
}

int ArrangementCanvas::takeCellsRepainted()
{
    // Returns the count and resets it to zero.
    return std::exchange(m_cellsRepainted, 0);
}

void ArrangementCanvas::updateColours()
{
    const PaletteSettings& palette = m_doc.palette();
    for (int set = 0; set < kPaletteSetCount; ++set) {
        // Each set has four colours, indexed by a pixel's value 0 to 3.
        const auto colours = SetColours(palette.sets, set, palette.master);
        for (int v = 0; v < 4; ++v)
            m_colours[set][v] = qRgb(colours[v].r, colours[v].g, colours[v].b);
    }
}

void ArrangementCanvas::rebuild()
{
    // The tile index is rebuilt from scratch along with the picture.
    m_cellsOf.clear();
    const Arrangement* a = arrangement();
    if (!a) {
        // With no arrangement the picture is null, paintEvent fills with the window colour, and
        // the fixed size is left as it was.
        m_picture = QImage();
        update();
        return;
    }
    m_picture = QImage(a->width * kTileSide, a->height * kTileSide, QImage::Format_RGB32);
    for (int index = 0; index < a->width * a->height; ++index) {
        // Row-major: in an arrangement of width 4, index 6 is cell (2, 1).
        const std::int32_t tile = a->bankTile(index % a->width, index / a->width);
        // Tiles of 0 or less are empty cells and are not indexed.
        if (tile > 0)
            m_cellsOf[tile].push_back(index);
        renderCell(index);
    }
    setFixedSize(m_picture.size() * m_zoom);
    update();
}

void ArrangementCanvas::renderCell(int index)
{
    // Called only while the arrangement exists: rebuild and tilesChanged check first.
    const Arrangement& a = *arrangement();
    const int cx = index % a.width;
    const int cy = index / a.width;
    const std::int32_t tile = a.bankTile(cx, cy);
    const auto& colours = m_colours[std::size_t(a.paletteOf(cx, cy))];
    // A tile missing from the bank also shows as empty.
    const bool shown = tile > 0 && m_doc.core().contains(tile);
    const TilePixels pixels = shown ? m_doc.core().tile(tile) : TilePixels{};
    // An empty cell shows as a checker of two greys, unlike any set's colours.
    for (int y = 0; y < kTileSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(cy * kTileSide + y)) + cx * kTileSide;
        for (int x = 0; x < kTileSide; ++x) {
            if (!shown) {
                // Squares four pixels wide alternate: pixel (5, 2) is in square (1, 0), which is
                // light grey.
                line[x] = ((x / 4 + y / 4) % 2) ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0x90, 0x90, 0x90);
                continue;
            }
            // ArrangementPixel maps the picture pixel back to the tile pixel that the cell shows
            // there.
            const std::optional<TilePoint> from = ArrangementPixel(a, cx * kTileSide + x, cy * kTileSide + y);
            // Only the low two bits pick the colour.
            line[x] = colours[std::size_t(pixels[pixelIndex(from->x, from->y)] & 3)];
        }
    }
}

QRect ArrangementCanvas::cellRect(int index) const
{
    const Arrangement& a = *arrangement();
    const int side = kTileSide * m_zoom;
    // In widget coordinates: at zoom 2 and width 4, index 6 starts at (4·kTileSide, 2·kTileSide).
    return {(index % a.width) * side, (index / a.width) * side, side, side};
}

void ArrangementCanvas::tilesChanged(const std::vector<std::int32_t>& tiles)
{
    if (!arrangement())
        return;
    for (std::int32_t tile : tiles) {
        // Tiles that no cell shows are skipped; a tile listed twice is rendered twice.
        const auto found = m_cellsOf.find(tile);
        if (found == m_cellsOf.end())
            continue;
        for (int index : found->second) {
            renderCell(index);
            update(cellRect(index));
            ++m_cellsRepainted;
        }
    }
}

void ArrangementCanvas::tilePixelChanged(std::int32_t tile, int x, int y)
{
    const Arrangement* a = arrangement();
    const auto found = m_cellsOf.find(tile);
    if (!a || found == m_cellsOf.end())
        return;
    // Only the changed pixel's value is read, masked to 0 to 3.
    const TilePixels pixels = m_doc.core().tile(tile);
    const int value = pixels[pixelIndex(x, y)] & 3;
    // Only the pixel's square in each cell showing the tile is asked for.
    for (int index : found->second) {
        const int cx = index % a->width;
        const int cy = index / a->width;
        // CellPixel gives where tile pixel (x, y) lands in this cell of the 1x picture; the colour
        // comes from this cell's set.
        const auto [px, py] = CellPixel(*a, cx, cy, x, y);
        m_picture.setPixel(px, py, m_colours[std::size_t(a->paletteOf(cx, cy))][std::size_t(value)]);
        // Only that pixel's zoom-by-zoom square is asked for.
        update(px * m_zoom, py * m_zoom, m_zoom, m_zoom);
        ++m_cellsRepainted;
    }
}

void ArrangementCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        // The widget paints opaque, so the area must be filled even with no arrangement.
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // A stroke asks for a square in each cell showing its tile, far apart on
    // the screen: each is painted alone, never the rectangle around them all.
    for (const QRect& area : event->region())
        paintArea(painter, area);
    if (hasFocus()) {
        // Width 0 is a one-pixel cosmetic pen, drawn black and then white dots over it.
        painter.setPen(QPen(Qt::black, 0));
        const QRect cell(m_cell * kTileSide * m_zoom, QSize(kTileSide, kTileSide) * m_zoom);
        // Shrunk by one so the right and bottom edges lie inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void ArrangementCanvas::paintArea(QPainter& painter, const QRect& area)
{
    // Division rounds down, so two extra picture pixels cover the area's partial pixels: an area
    // at x 5, width 6, at zoom 2 gives source x 2, width 5, drawn to widget x 4 to 13.
    const QRect source
        = QRect(area.x() / m_zoom, area.y() / m_zoom, area.width() / m_zoom + 2, area.height() / m_zoom + 2)
              .intersected(m_picture.rect());
    // The clip keeps the extra pixels and the grid lines inside the area.
    painter.setClipRect(area);
    painter.drawImage(QRect(source.topLeft() * m_zoom, source.size() * m_zoom), m_picture, source);
    // Two tones, dark under a light dash, show on any colour a cell has.
    const QPen dark(QColor(0, 0, 0, 160), 0);
    const QPen light(QColor(255, 255, 255, 200), 0, Qt::DashLine);
    const auto lines = [&](int step) {
        for (const QPen& pen : {dark, light}) {
            painter.setPen(pen);
            // Lines start at the multiple of step at or before the area: left 37 with step 16
            // starts at 32, then 48.
            for (int x = area.left() - area.left() % step; x <= area.right(); x += step)
                painter.drawLine(x, area.top(), x, area.bottom());
            for (int y = area.top() - area.top() % step; y <= area.bottom(); y += step)
                painter.drawLine(area.left(), y, area.right(), y);
        }
    };
    // The pixel grid is drawn only from zoom 4 up, even when it is switched on.
    if (m_pixelGrid && m_zoom >= 4)
        lines(m_zoom);
    if (m_tileGrid)
        lines(kTileSide * m_zoom);
    // Clipping is turned off again so the focus box, drawn after all areas, is drawn whole.
    painter.setClipping(false);
}

void ArrangementCanvas::mousePressEvent(QMouseEvent* event)
{
    const Arrangement* a = arrangement();
    if (!a || event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = pixelAt(event->position().toPoint());
    setCurrentCell(pixel / kTileSide);
    // The tools say whether they took the press; only then are drags and the release passed on.
    m_pressed = m_tools.press(*a, pixel, event->modifiers());
}

void ArrangementCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const Arrangement* a = arrangement();
    if (!a)
        return;
    const QPoint pixel = pixelAt(event->position().toPoint());
    // The current cell follows the pointer only over the arrangement, but a drag is passed on
    // anywhere.
    if (HasPixel(*a, pixel))
        setCurrentCell(pixel / kTileSide);
    if (m_pressed)
        m_tools.drag(*a, pixel);
}

void ArrangementCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_tools.release();
}

void ArrangementCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: emptyCell(); return;
    case Qt::Key_BracketLeft: flipCell(true); return;
    case Qt::Key_BracketRight: flipCell(false); return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (const Arrangement* a = arrangement()) {
            // Nametable cells have four sets; other kinds have kPaletteSetCount.
            const int sets = a->kind == ArrangementKind::Nametable ? 4 : kPaletteSetCount;
            // A step of sets - 1 is a step back by one: with 4 sets, PageUp from set 0 gives (0 +
            // 3) % 4 = 3.
            const int step = event->key() == Qt::Key_PageDown ? 1 : sets - 1;
            setCellSet((a->paletteOf(m_cell.x(), m_cell.y()) + step) % sets);
        }
        return;
    // Other keys go to the base class, which passes them to the parent.
    default: QWidget::keyPressEvent(event);
    }
}

void ArrangementCanvas::changeCell(const Arrangement& after, const QString& text)
{
    const int index = m_doc.arrangements().indexOf(m_id);
    if (index < 0)
        return;
    // An edit that changes nothing beeps and makes no undo step.
    if (after == m_doc.arrangements().at(index)) {
        dialogs().beep();
        return;
    }
    // The document's stroke is finished before the change is pushed.
    m_doc.finishStroke();
    // change keeps the stored name, so any name in after is ignored.
    m_doc.arrangements().change(index, after, text);
}

void ArrangementCanvas::emptyCell()
{
    if (const Arrangement* a = arrangement())
        changeCell(cells::emptied(*a, m_cell.x(), m_cell.y()), tr("Empty Cell"));
}

void ArrangementCanvas::flipCell(bool horizontal)
{
    if (const Arrangement* a = arrangement())
        changeCell(cells::flipped(*a, m_cell.x(), m_cell.y(), horizontal), tr("Flip Cell"));
}

void ArrangementCanvas::setCellSet(int set)
{
    if (const Arrangement* a = arrangement())
        changeCell(cells::inSet(*a, m_cell.x(), m_cell.y(), set), tr("Cell Palette"));
}

bool ArrangementCanvas::dropTiles(const QPoint& cell, int width, const std::vector<std::int32_t>& tiles)
{
    const Arrangement* a = arrangement();
    if (!a)
        return false;
    // dropped gives nothing when no tile landed; then no undo step is made and false is returned.
    const std::optional<Arrangement> after = cells::dropped(*a, cell.x(), cell.y(), width, tiles);
    if (!after)
        return false;
    changeCell(*after, tr("Drop Tiles"));
    return true;
}

void ArrangementCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that decode as tiles are taken.
    if (DecodeTileDrag(event->mimeData()))
        event->acceptProposedAction();
}

void ArrangementCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint pixel = pixelAt(event->position().toPoint());
    const Arrangement* a = arrangement();
    // Drops are offered only over the arrangement's pixels.
    if (a && HasPixel(*a, pixel) && DecodeTileDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ArrangementCanvas::dropEvent(QDropEvent* event)
{
    const std::optional<TileDrag> drag = DecodeTileDrag(event->mimeData());
    if (!drag)
        return;
    // The drop lands at the cell under the pointer and is accepted only if tiles landed.
    if (dropTiles(pixelAt(event->position().toPoint()) / kTileSide, drag->width, drag->tiles))
        event->acceptProposedAction();
}

} // namespace pw
