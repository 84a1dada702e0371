// Every command of the program, created once from one table and asked for by
// its typed id.
#pragma once

#include "actionid.h"

#include <QAction>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

class QActionGroup;

namespace pw {

/// Commands of which exactly one is checked at a time.
enum class ActionChoice {
    None,
    Tool, ///< Pen, Fill, Pick
    ActiveBox, ///< the four boxes
    PaletteSet, ///< the eight sets of View > Palette
    NumberStyle, ///< how the tiles are numbered
    PickerColumns, ///< the picker's 8, 16 or 32 columns
    PickerZoom, ///< the picker's 1x to 4x
};

/// One row of the command table.
struct ActionSpec {
    ActionId id = ActionId::Count;
    const char* name = nullptr; ///< the object name users and tests know the item by
    QString text; ///< the menu text, with its "&" mnemonic
    /// The keys, "; " between several (QKeySequence's portable form); empty for none.
    const char* keys = "";
    /// Every key of the menu reaches the tile browser as well: right after a
    /// pick the browser is the active window.
    Qt::ShortcutContext context = Qt::ApplicationShortcut;
    bool checkable = false;
    bool checked = false; ///< the check mark at start
    bool enabled = true; ///< whether it is available at start
    ActionChoice choice = ActionChoice::None;
    QAction::MenuRole role = QAction::NoRole;
};

/// The program's commands, one row for each ActionId, in the ids' order.
const std::vector<ActionSpec>& actionTable();

/// The actions of the program's commands. A window builds its menus from them and
/// connects their handlers through here, so that an action without a handler can
/// be found. An id without a row is a fault: it asserts in a debug build and is
/// reported (the test of the table finds it in every build).
class ActionRegistry : public QObject {
    Q_OBJECT
public:
    /// The actions of actionTable().
    explicit ActionRegistry(QObject* parent = nullptr);
    /// The actions of table's rows (tests give a table of their own).
    explicit ActionRegistry(const std::vector<ActionSpec>& table, QObject* parent = nullptr);
    ~ActionRegistry() override;

    /// The action of id; asserts (and, in a release build, warns and answers
    /// null) when the table has no row for it.
    QAction* action(ActionId id) const;
    /// The action of id, or null when the table has no row for it.
    QAction* find(ActionId id) const;
    /// Every action, in the table's order.
    std::vector<QAction*> all() const;

    /// Runs handler, a member function of receiver (or a function), when the
    /// action is triggered and no window has taken it over (see takeOver).
    template <class Receiver, class Handler> void onTriggered(ActionId id, Receiver* receiver, Handler handler)
    {
        QAction* item = action(id);
        if (!item)
            return;
        remember(id, connect(item, &QAction::triggered, receiver, [this, id, receiver, handler] {
                     if (takenOver(id))
                         return;
                     if constexpr (std::is_member_function_pointer_v<Handler>) {
                         (receiver->*handler)();
                     } else {
                         (void)receiver;
                         handler();
                     }
                 }));
    }
    /// The same for a table of (id, member function) pairs.
    template <class Receiver>
    void onTriggered(Receiver* receiver, std::initializer_list<std::pair<ActionId, void (Receiver::*)()>> handlers)
    {
        for (const auto& [id, handler] : handlers)
            onTriggered(id, receiver, handler);
    }
    /// Runs handler with the new check mark whenever it changes, by the user or not.
    template <class Receiver, class Handler> void onToggled(ActionId id, Receiver* receiver, Handler handler)
    {
        if (QAction* item = action(id))
            remember(id, connect(item, &QAction::toggled, receiver, handler));
    }

    /// Lets another window act on a command while it is the one the command
    /// is meant for: taker runs first whenever the action is triggered, and
    /// when it answers true the handlers connected through onTriggered do not
    /// run (the picker takes the Edit and Tile commands while it is active).
    void takeOver(ActionId id, std::function<bool()> taker);
    /// Whether a window takes id's action now.
    bool takenOver(ActionId id) const;

    /// Whether a handler connected through here is still connected to id's action.
    bool hasHandler(ActionId id) const;

private:
    void remember(ActionId id, const QMetaObject::Connection& connection);
    QActionGroup* groupFor(ActionChoice choice);

    std::array<QAction*, kActionCount> m_actions{};
    std::array<std::vector<QMetaObject::Connection>, kActionCount> m_handlers;
    std::array<std::function<bool()>, kActionCount> m_takers;
    std::array<QActionGroup*, 7> m_groups{};
};

} // namespace pw
