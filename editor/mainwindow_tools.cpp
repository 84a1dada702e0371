// The active box, the Tile menu's transforms and tools, and the Edit commands
// that act on the active box.
#include "mainwindow.h"

#include "actionregistry.h"
#include "canvas.h"
#include "dialogs.h"
#include "editgeometry.h"
#include "fill.h"
#include "messages.h"
#include "tileclipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegion>

namespace pw {

namespace {

/// How far the active box's frame reaches beyond its canvas. The frame lies
/// beneath the canvases, so it shows along the box's outer edges.
constexpr int kFrameWidth = 3;

struct TransformItem {
    ActionId id;
    TileTransform transform;
    const char* text; ///< the undo step's name
};
constexpr TransformItem kTransformItems[] = {
    {ActionId::TileFlipH, TileTransform::FlipHorizontal, "Flip Horizontal"},
    {ActionId::TileFlipV, TileTransform::FlipVertical, "Flip Vertical"},
    {ActionId::TileRotateCW, TileTransform::RotateClockwise, "Rotate Clockwise"},
    {ActionId::TileRotateCCW, TileTransform::RotateCounterClockwise, "Rotate Counter-clockwise"},
    {ActionId::TileShiftLeft, TileTransform::ShiftLeft, "Shift Left"},
    {ActionId::TileShiftRight, TileTransform::ShiftRight, "Shift Right"},
    {ActionId::TileShiftUp, TileTransform::ShiftUp, "Shift Up"},
    {ActionId::TileShiftDown, TileTransform::ShiftDown, "Shift Down"},
};

/// The Tile menu's item of each tool, in the order of MainWindow::Tool.
constexpr ActionId kToolItems[] = {ActionId::TilePen, ActionId::TileFill, ActionId::TilePick};

QString transformText(TileTransform transform)
{
    for (const TransformItem& item : kTransformItems)
        if (item.transform == transform)
            return QString::fromLatin1(item.text);
    return {};
}

bool clipboardHoldsTile()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kTileMimeType));
}

} // namespace

void MainWindow::buildActiveFrame()
{
    m_activeFrame = new Canvas(QStringLiteral("ActiveBoxFrame"), {}, centralWidget());
    m_activeFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the ring is drawn: around the whole block, the gaps between the
    // boxes and what lies in them stay as they are.
    m_activeFrame->setAutoFillBackground(false);
    m_activeFrame->setPaintHandler([this](QPainter& p, const QRect&) {
        const QRect all = m_activeFrame->rect();
        const QRegion ring
            = QRegion(all).subtracted(all.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth));
        p.setClipRegion(ring);
        p.fillRect(all, m_activeFrame->palette().color(QPalette::Highlight));
    });
    m_activeFrame->stackUnder(editCanvas(0));
    setActiveBox(m_activeBox);
    setTool(m_tool);
}

void MainWindow::placeActiveFrame()
{
    // Around the active box, or around all four while the tools take them as one.
    QRect framed = editCanvas(m_activeBox)->geometry();
    if (wholeBlock())
        for (int box = 0; box < kBoxCount; ++box)
            framed |= editCanvas(box)->geometry();
    m_activeFrame->setGeometry(framed.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
    m_activeFrame->update();
}

void MainWindow::addToolHandlers()
{
    for (const TransformItem& item : kTransformItems)
        m_actions.onTriggered(item.id, this, [this, transform = item.transform] { TileTransform_Action(transform); });
    m_actions.onTriggered(this, {
                                    {ActionId::TileSwapColors, &MainWindow::TileSwapColors_Action},
                                    {ActionId::EditCut, &MainWindow::EditCut_Action},
                                    {ActionId::EditCopy, &MainWindow::EditCopy_Action},
                                    {ActionId::EditPaste, &MainWindow::EditPaste_Action},
                                    {ActionId::EditClear, &MainWindow::EditClear_Action},
                                });
    for (int tool = 0; tool < int(std::size(kToolItems)); ++tool)
        m_actions.onTriggered(kToolItems[tool], this, [this, tool] { setTool(Tool(tool)); });
    for (int box = 0; box < kBoxCount; ++box)
        m_actions.onTriggered(activeBoxAction(box), this, [this, box] { setActiveBox(box); });
    m_actions.onToggled(ActionId::TileWholeBlock, this, &MainWindow::placeActiveFrame);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::clipboardChanged);
    clipboardChanged();
}

// --- the active box and the tool -------------------------------------------------

void MainWindow::setActiveBox(int box)
{
    if (box < 0 || box >= kBoxCount)
        return;
    const bool changed = box != m_activeBox;
    m_activeBox = box;
    placeActiveFrame();
    action(activeBoxAction(box))->setChecked(true);
    if (changed)
        updateEditItems();
}

void MainWindow::setTool(Tool tool)
{
    m_tool = tool;
    // The pointer over the boxes shows the tool a press would use.
    constexpr Qt::CursorShape kShapes[] = {Qt::CrossCursor, Qt::PointingHandCursor, Qt::WhatsThisCursor};
    for (int box = 0; box < kBoxCount; ++box)
        editCanvas(box)->setCursor(kShapes[int(tool)]);
    action(kToolItems[int(tool)])->setChecked(true);
}

bool MainWindow::wholeBlock() const
{
    return action(ActionId::TileWholeBlock)->isChecked();
}

void MainWindow::clipboardChanged()
{
    m_clipboardHoldsTile = clipboardHoldsTile();
    updateEditItems();
}

void MainWindow::updateEditItems()
{
    const bool on = boxEnabled(m_activeBox);
    for (const ActionId id : {ActionId::EditCut, ActionId::EditCopy, ActionId::EditClear})
        action(id)->setEnabled(on);
    action(ActionId::EditPaste)->setEnabled(on && m_clipboardHoldsTile);
}

// --- pixels under the pointer -------------------------------------------------------

QPoint MainWindow::strokePixelAt(int box, int x, int y) const
{
    if (wholeBlock())
        return BlockPixelAt(box, x, y);
    const QPoint pixel = PixelAt(x, y);
    if (!IsTilePixel(pixel))
        return {-1, -1};
    return BoxOrigin(box) + pixel;
}

void MainWindow::pickValueAt(const QPoint& pixel)
{
    if (pixel.x() < 0)
        return;
    const QPoint inBox = PixelInBox(pixel);
    CurrentColor = TempCHRData(BoxOfBlockPixel(pixel))[pixelIndex(inBox.x(), inBox.y())] & 3;
    ColorChange(false, true);
}

void MainWindow::fillAt(int box, const QPoint& pixel)
{
    if (pixel.x() < 0)
        return;
    const auto value = static_cast<std::uint8_t>(CurrentColor);
    if (wholeBlock()) {
        PixelPicture block = blockPicture();
        std::array<bool, kBlockTiles> enabled{};
        for (int b = 0; b < kBoxCount; ++b)
            enabled[b] = boxEnabled(b);
        if (FloodFill(block, pixel.x(), pixel.y(), value, BlockPaintMask(enabled)))
            setBlockPicture(block, tr("Fill"));
        return;
    }
    PixelPicture tile = PictureFromTile(TempCHRData(box));
    const QPoint inBox = PixelInBox(pixel);
    if (FloodFill(tile, inBox.x(), inBox.y(), value))
        m_doc.setBoxPixels(box, TileFromPicture(tile, 0, 0), tr("Fill"));
}

PixelPicture MainWindow::blockPicture() const
{
    std::array<TilePixels, kBlockTiles> tiles;
    for (int b = 0; b < kBoxCount; ++b)
        tiles[b] = TempCHRData(b);
    return PictureFromBlock(tiles);
}

void MainWindow::setBlockPicture(const PixelPicture& picture, const QString& text)
{
    const std::array<TilePixels, kBlockTiles> tiles = BlockFromPicture(picture);
    std::array<std::optional<TilePixels>, kBoxCount> changes;
    for (int b = 0; b < kBoxCount; ++b)
        changes[b] = tiles[b];
    m_doc.changeBoxes(changes, text);
}

// --- Tile menu -------------------------------------------------------------------------

void MainWindow::TileTransform_Action(TileTransform transform)
{
    const QString text = transformText(transform);
    if (wholeBlock()) {
        // A disabled box cannot stay put while the picture moves around it, nor
        // take part: the whole block moves or nothing does.
        for (int b = 0; b < kBoxCount; ++b)
            if (!boxEnabled(b)) {
                dialogs().beep();
                return;
            }
        setBlockPicture(ApplyTransform(blockPicture(), transform), text);
        return;
    }
    if (!boxEnabled(m_activeBox)) {
        dialogs().beep();
        return;
    }
    const PixelPicture tile = ApplyTransform(PictureFromTile(TempCHRData(m_activeBox)), transform);
    m_doc.setBoxPixels(m_activeBox, TileFromPicture(tile, 0, 0), text);
}

void MainWindow::TileSwapColors_Action()
{
    std::array<bool, kBoxCount> targets{};
    bool any = false;
    for (int b = 0; b < kBoxCount; ++b) {
        targets[b] = (wholeBlock() || b == m_activeBox) && boxEnabled(b);
        any = any || targets[b];
    }
    if (!any) {
        dialogs().beep();
        return;
    }
    const auto pair = dialogs().chooseValuePair(this, messages::swapWhichColors(), Colors());
    if (!pair)
        return;
    const auto a = static_cast<std::uint8_t>(pair->first & 3);
    const auto b = static_cast<std::uint8_t>(pair->second & 3);
    std::array<std::optional<TilePixels>, kBoxCount> changes;
    for (int box = 0; box < kBoxCount; ++box)
        if (targets[box])
            changes[box] = TileFromPicture(SwapValues(PictureFromTile(TempCHRData(box)), a, b), 0, 0);
    m_doc.changeBoxes(changes, tr("Swap Colors"));
}

// --- Edit menu ---------------------------------------------------------------------------

void MainWindow::EditCut_Action()
{
    if (!boxEnabled(m_activeBox))
        return;
    CopyToClipboard(m_activeBox);
    m_doc.setBoxPixels(m_activeBox, TilePixels{}, tr("Cut"));
}

void MainWindow::EditCopy_Action()
{
    if (boxEnabled(m_activeBox))
        CopyToClipboard(m_activeBox);
}

void MainWindow::EditPaste_Action()
{
    if (boxEnabled(m_activeBox))
        PasteToBox(m_activeBox);
}

void MainWindow::EditClear_Action()
{
    if (boxEnabled(m_activeBox))
        m_doc.setBoxPixels(m_activeBox, TilePixels{}, tr("Clear"));
}

} // namespace pw
