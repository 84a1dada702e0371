#pragma once

#include <QObject>

namespace pw {

class ActionRegistry;
class EditorState;
class ViewOptions;

/// The checkable menu items of the user's choices: the tool, the active box,
/// Whole Block and the grid (the editor state), and how the tiles are numbered
/// and ordered (the view options). An item changes its choice only through the
/// choice's owner, and its check mark follows the owner, whoever changed it.
class StateMenuItems : public QObject {
    Q_OBJECT
public:
    StateMenuItems(EditorState& state, ViewOptions& options, ActionRegistry& actions, QObject* parent = nullptr);

private:
    void addHandlers();
    void showState();
    void showOptions();

    EditorState& m_state;
    ViewOptions& m_options;
    ActionRegistry& m_actions;
};

} // namespace pw
