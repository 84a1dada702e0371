// The active box, the Tile menu's transforms and tools, and the Edit commands
// that act on the active box.
#include "mainwindow.h"

#include "blockedits.h"
#include "canvas.h"
#include "dialogs.h"
#include "editorstate.h"
#include "messages.h"
#include "tileclipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace pw {

namespace {

/// How far the active box's frame reaches beyond its canvas. The frame lies
/// beneath the canvases, so it shows along the box's outer edges.
constexpr int kFrameWidth = 3;

struct TransformItem {
    const char* name;
    TileTransform transform;
    const char* text; ///< the undo step's name
};
constexpr TransformItem kTransformItems[] = {
    {"TileFlipH", TileTransform::FlipHorizontal, "Flip Horizontal"},
    {"TileFlipV", TileTransform::FlipVertical, "Flip Vertical"},
    {"TileRotateCW", TileTransform::RotateClockwise, "Rotate Clockwise"},
    {"TileRotateCCW", TileTransform::RotateCounterClockwise, "Rotate Counter-clockwise"},
    {"TileShiftLeft", TileTransform::ShiftLeft, "Shift Left"},
    {"TileShiftRight", TileTransform::ShiftRight, "Shift Right"},
    {"TileShiftUp", TileTransform::ShiftUp, "Shift Up"},
    {"TileShiftDown", TileTransform::ShiftDown, "Shift Down"},
};

constexpr std::array<const char*, kBoxCount> kBoxItems{"TileBoxUL", "TileBoxUR", "TileBoxLL", "TileBoxLR"};

/// The Tile menu's tool items, in the order of EditorState::Tool.
constexpr std::array<const char*, 3> kToolItems{"TilePen", "TileFill", "TilePick"};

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
}

void MainWindow::placeActiveFrame()
{
    // Around the active box, or around all four while the tools take them as one.
    QRect framed = editCanvas(m_state->activeBox())->geometry();
    if (m_state->wholeBlock())
        for (int box = 0; box < kBoxCount; ++box)
            framed |= editCanvas(box)->geometry();
    m_activeFrame->setGeometry(framed.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth));
    m_activeFrame->update();
}

void MainWindow::addToolHandlers()
{
    for (const TransformItem& item : kTransformItems)
        if (QAction* action = menuItem(QString::fromLatin1(item.name)))
            connect(action, &QAction::triggered, this,
                    [this, transform = item.transform] { TileTransform_Action(transform); });
    const std::pair<const char*, void (MainWindow::*)()> handlers[] = {
        {"TileSwapColors", &MainWindow::TileSwapColors_Action},
        {"EditCut", &MainWindow::EditCut_Action},
        {"EditCopy", &MainWindow::EditCopy_Action},
        {"EditPaste", &MainWindow::EditPaste_Action},
        {"EditClear", &MainWindow::EditClear_Action},
    };
    for (const auto& [name, handler] : handlers)
        if (QAction* item = menuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, handler);
    for (int tool = 0; tool < int(kToolItems.size()); ++tool)
        if (QAction* item = menuItem(QString::fromLatin1(kToolItems[tool])))
            connect(item, &QAction::triggered, this,
                    [this, tool] { m_state->setTool(static_cast<EditorState::Tool>(tool)); });
    for (int box = 0; box < kBoxCount; ++box)
        if (QAction* item = menuItem(QString::fromLatin1(kBoxItems[box])))
            connect(item, &QAction::triggered, this, [this, box] { m_state->setActiveBox(box); });
    // Checkable items: Qt flips the check mark, and the state takes it from there.
    if (QAction* item = menuItem(QStringLiteral("TileWholeBlock")))
        connect(item, &QAction::toggled, m_state, &EditorState::setWholeBlock);
    if (QAction* item = menuItem(QStringLiteral("ViewGrid")))
        connect(item, &QAction::toggled, m_state, &EditorState::setGridShown);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::clipboardChanged);
    clipboardChanged();
}

// --- showing the editor state -------------------------------------------------------

void MainWindow::followState()
{
    connect(m_state, &EditorState::penChanged, this, [this] { ColorChange(false, true); });
    connect(m_state, &EditorState::nextBoxChanged, this, [this] { control(QStringLiteral("LoadInto"))->update(); });
    connect(m_state, &EditorState::activeBoxChanged, this, &MainWindow::showActiveBox);
    connect(m_state, &EditorState::toolChanged, this, &MainWindow::showTool);
    connect(m_state, &EditorState::wholeBlockChanged, this, [this](bool on) {
        if (QAction* item = menuItem(QStringLiteral("TileWholeBlock")))
            item->setChecked(on);
        placeActiveFrame();
    });
    connect(m_state, &EditorState::gridShownChanged, this, [this](bool shown) {
        if (QAction* item = menuItem(QStringLiteral("ViewGrid")))
            item->setChecked(shown);
        for (int box = 0; box < kBoxCount; ++box)
            editCanvas(box)->update();
    });
    connect(m_state, &EditorState::boxEnabledChanged, this, &MainWindow::showBoxEnabled);
    showActiveBox(m_state->activeBox());
    showTool();
}

void MainWindow::showActiveBox(int box)
{
    placeActiveFrame();
    if (QAction* item = menuItem(QString::fromLatin1(kBoxItems[box])))
        item->setChecked(true);
    updateEditItems();
}

void MainWindow::showTool()
{
    const auto tool = static_cast<std::size_t>(m_state->tool());
    // The pointer over the boxes shows the tool a press would use.
    constexpr std::array<Qt::CursorShape, 3> kShapes{Qt::CrossCursor, Qt::PointingHandCursor, Qt::WhatsThisCursor};
    for (int box = 0; box < kBoxCount; ++box)
        editCanvas(box)->setCursor(kShapes[tool]);
    if (QAction* item = menuItem(QString::fromLatin1(kToolItems[tool])))
        item->setChecked(true);
}

void MainWindow::clipboardChanged()
{
    m_clipboardHoldsTile = clipboardHoldsTile();
    updateEditItems();
}

void MainWindow::updateEditItems()
{
    const bool on = m_state->boxEnabled(m_state->activeBox());
    for (const char* name : {"EditCut", "EditCopy", "EditClear"})
        if (QAction* item = menuItem(QString::fromLatin1(name)))
            item->setEnabled(on);
    if (QAction* paste = menuItem(QStringLiteral("EditPaste")))
        paste->setEnabled(on && m_clipboardHoldsTile);
}

// --- Tile menu -------------------------------------------------------------------------

void MainWindow::TileTransform_Action(TileTransform transform)
{
    if (!TransformBoxes(m_doc, *m_state, transform, transformText(transform)))
        dialogs().beep();
}

void MainWindow::TileSwapColors_Action()
{
    const std::array<bool, kBoxCount> targets = SwapTargets(*m_state);
    if (std::none_of(targets.begin(), targets.end(), [](bool target) { return target; })) {
        dialogs().beep();
        return;
    }
    const auto pair = dialogs().chooseValuePair(this, messages::swapWhichColors(), Colors());
    if (!pair)
        return;
    const auto a = static_cast<std::uint8_t>(pair->first & 3);
    const auto b = static_cast<std::uint8_t>(pair->second & 3);
    SwapValuesInBoxes(m_doc, targets, a, b, tr("Swap Colors"));
}

// --- Edit menu ---------------------------------------------------------------------------

void MainWindow::EditCut_Action()
{
    const int box = m_state->activeBox();
    if (!m_state->boxEnabled(box))
        return;
    CopyToClipboard(box);
    m_doc.setBoxPixels(box, TilePixels{}, tr("Cut"));
}

void MainWindow::EditCopy_Action()
{
    if (m_state->boxEnabled(m_state->activeBox()))
        CopyToClipboard(m_state->activeBox());
}

void MainWindow::EditPaste_Action()
{
    if (m_state->boxEnabled(m_state->activeBox()))
        PasteToBox(m_state->activeBox());
}

void MainWindow::EditClear_Action()
{
    const int box = m_state->activeBox();
    if (m_state->boxEnabled(box))
        m_doc.setBoxPixels(box, TilePixels{}, tr("Clear"));
}

} // namespace pw
