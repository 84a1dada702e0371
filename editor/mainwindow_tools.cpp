// The active box, the tools, Whole Block and the grid as the window shows them.
#include "mainwindow.h"

#include "actionregistry.h"
#include "canvas.h"
#include "editorstate.h"

#include <QAction>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace pw {

namespace {

/// How far the active box's frame reaches beyond its canvas. The frame lies
/// beneath the canvases, so it shows along the box's outer edges.
constexpr int kFrameWidth = 3;

/// The Tile menu's tool items, in the order of EditorState::Tool.
constexpr std::array<ActionId, 3> kToolItems{ActionId::TilePen, ActionId::TileFill, ActionId::TilePick};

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
    for (int tool = 0; tool < int(kToolItems.size()); ++tool)
        m_actions.onTriggered(kToolItems[std::size_t(tool)], this,
                              [this, tool] { m_state->setTool(static_cast<EditorState::Tool>(tool)); });
    for (int box = 0; box < kBoxCount; ++box)
        m_actions.onTriggered(activeBoxAction(box), this, [this, box] { m_state->setActiveBox(box); });
    // Checkable items: Qt flips the check mark, and the state takes it from there.
    m_actions.onToggled(ActionId::TileWholeBlock, m_state, &EditorState::setWholeBlock);
    m_actions.onToggled(ActionId::ViewGrid, m_state, &EditorState::setGridShown);
}

// --- showing the editor state -------------------------------------------------------

void MainWindow::followState()
{
    connect(m_state, &EditorState::activeBoxChanged, this, &MainWindow::showActiveBox);
    connect(m_state, &EditorState::toolChanged, this, &MainWindow::showTool);
    connect(m_state, &EditorState::wholeBlockChanged, this, [this](bool on) {
        action(ActionId::TileWholeBlock)->setChecked(on);
        placeActiveFrame();
    });
    connect(m_state, &EditorState::gridShownChanged, this,
            [this](bool shown) { action(ActionId::ViewGrid)->setChecked(shown); });
    connect(m_state, &EditorState::boxEnabledChanged, this, &MainWindow::showBoxEnabled);
    showActiveBox(m_state->activeBox());
    showTool();
}

void MainWindow::showActiveBox(int box)
{
    placeActiveFrame();
    action(activeBoxAction(box))->setChecked(true);
}

void MainWindow::showTool()
{
    const auto tool = static_cast<std::size_t>(m_state->tool());
    // The pointer over the boxes shows the tool a press would use.
    constexpr std::array<Qt::CursorShape, 3> kShapes{Qt::CrossCursor, Qt::PointingHandCursor, Qt::WhatsThisCursor};
    for (int box = 0; box < kBoxCount; ++box)
        editCanvas(box)->setCursor(kShapes[tool]);
    action(kToolItems[tool])->setChecked(true);
}

} // namespace pw
