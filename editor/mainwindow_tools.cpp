// The active box, the tools, Whole Block and the grid as the window shows them.
#include "mainwindow.h"

#include "actionregistry.h"
#include "canvas.h"
#include "editorstate.h"

#include <QAction>

#include <algorithm>

namespace pw {

namespace {

/// The Tile menu's tool items, in the order of EditorState::Tool.
constexpr std::array<ActionId, 3> kToolItems{ActionId::TilePen, ActionId::TileFill, ActionId::TilePick};

} // namespace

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
    connect(m_state, &EditorState::wholeBlockChanged, this,
            [this](bool on) { action(ActionId::TileWholeBlock)->setChecked(on); });
    connect(m_state, &EditorState::gridShownChanged, this,
            [this](bool shown) { action(ActionId::ViewGrid)->setChecked(shown); });
    connect(m_state, &EditorState::boxEnabledChanged, this, &MainWindow::showBoxEnabled);
    showActiveBox(m_state->activeBox());
    showTool();
}

void MainWindow::showActiveBox(int box)
{
    action(activeBoxAction(box))->setChecked(true);
}

void MainWindow::showTool()
{
    action(kToolItems[static_cast<std::size_t>(m_state->tool())])->setChecked(true);
}

} // namespace pw
