#include "statemenuitems.h"

#include "actionregistry.h"
#include "editorstate.h"
#include "viewoptions.h"

#include <array>

namespace pw {

namespace {

/// The Tile menu's tool items, in the order of EditorState::Tool.
constexpr std::array<ActionId, 3> kToolItems{ActionId::TilePen, ActionId::TileFill, ActionId::TilePick};

} // namespace

StateMenuItems::StateMenuItems(EditorState& state, ViewOptions& options, ActionRegistry& actions, QObject* parent)
    : QObject(parent), m_state(state), m_options(options), m_actions(actions)
{
    addHandlers();
    connect(&m_state, &EditorState::activeBoxChanged, this, &StateMenuItems::showState);
    connect(&m_state, &EditorState::toolChanged, this, &StateMenuItems::showState);
    connect(&m_state, &EditorState::wholeBlockChanged, this, &StateMenuItems::showState);
    connect(&m_state, &EditorState::gridShownChanged, this, &StateMenuItems::showState);
    // The options may change from elsewhere (remembered from the last run).
    connect(&m_options, &ViewOptions::changed, this, &StateMenuItems::showOptions);
    showState();
    showOptions();
}

void StateMenuItems::addHandlers()
{
    using enum ActionId;
    for (int tool = 0; tool < int(kToolItems.size()); ++tool)
        m_actions.onTriggered(kToolItems[std::size_t(tool)], this,
                              [this, tool] { m_state.setTool(static_cast<EditorState::Tool>(tool)); });
    for (int box = 0; box < kBoxCount; ++box)
        m_actions.onTriggered(activeBoxAction(box), this, [this, box] { m_state.setActiveBox(box); });
    // Checkable items: Qt flips the check mark, and the state takes it from there.
    m_actions.onToggled(TileWholeBlock, &m_state, &EditorState::setWholeBlock);
    m_actions.onToggled(ViewGrid, &m_state, &EditorState::setGridShown);

    m_actions.onTriggered(View8x16, this,
                          [this] { m_options.setSpritePairs(m_actions.action(View8x16)->isChecked()); });
    // Choosing the style already shown changes no option, and the mark stays on it all the same.
    m_actions.onTriggered(ViewNumbersDecimal, this, [this] {
        m_options.setNumberStyle(NumberStyle::Decimal);
        showOptions();
    });
    m_actions.onTriggered(ViewNumbersHex, this, [this] {
        m_options.setNumberStyle(NumberStyle::Hex);
        showOptions();
    });
}

void StateMenuItems::showState()
{
    m_actions.action(activeBoxAction(m_state.activeBox()))->setChecked(true);
    m_actions.action(kToolItems[static_cast<std::size_t>(m_state.tool())])->setChecked(true);
    m_actions.action(ActionId::TileWholeBlock)->setChecked(m_state.wholeBlock());
    m_actions.action(ActionId::ViewGrid)->setChecked(m_state.gridShown());
}

void StateMenuItems::showOptions()
{
    const bool hex = m_options.numberStyle() == NumberStyle::Hex;
    m_actions.action(hex ? ActionId::ViewNumbersHex : ActionId::ViewNumbersDecimal)->setChecked(true);
    m_actions.action(ActionId::View8x16)->setChecked(m_options.spritePairs());
}

} // namespace pw
