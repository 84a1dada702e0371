/*
 * Creates one QAction per row of a command table and keeps each at its id's index; rows of the
 * same ActionChoice share one exclusive group, made the first time it is needed. The class's
 * connect helpers hand their connections to remember, which hasHandler later inspects. takeOver
 * installs one function per id, which takenOver calls on each trigger to decide whether those
 * handlers are skipped.
 */
#include "actionregistry.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QtGlobal>

namespace pw {

ActionRegistry::ActionRegistry(QObject* parent) : ActionRegistry(actionTable(), parent) { }

ActionRegistry::ActionRegistry(const std::vector<ActionSpec>& table, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ActionRegistry"));
    for (const ActionSpec& spec : table) {
        const int index = int(spec.id);
        Q_ASSERT_X(index >= 0 && index < kActionCount && !m_actions[index], "ActionRegistry",
                   "a row of the command table has no id of its own");
        // In a release build a row with an out-of-range id or an id already seen is skipped, so
        // the first row for an id wins.
        if (index < 0 || index >= kActionCount || m_actions[index])
            continue;
        // Parented to the registry, so Qt deletes every action and group along with it.
        auto* item = new QAction(spec.text, this);
        item->setObjectName(QString::fromLatin1(spec.name));
        if (*spec.keys)
            item->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(spec.keys)));
        item->setShortcutContext(spec.context);
        item->setMenuRole(spec.role);
        item->setCheckable(spec.checkable);
        item->setChecked(spec.checked);
        item->setEnabled(spec.enabled);
        if (QActionGroup* group = groupFor(spec.choice))
            group->addAction(item);
        m_actions[index] = item;
    }
}

ActionRegistry::~ActionRegistry() = default;

QAction* ActionRegistry::find(ActionId id) const
{
    const int index = int(id);
    return index >= 0 && index < kActionCount ? m_actions[index] : nullptr;
}

QAction* ActionRegistry::action(ActionId id) const
{
    QAction* item = find(id);
    if (!item) {
        // A command the table lacks would otherwise be a menu item that does
        // nothing and says nothing.
        qCritical("ActionRegistry: no action has the id %d", int(id));
        Q_ASSERT_X(false, "ActionRegistry::action", "the command table has no row for this id");
    }
    return item;
}

std::vector<QAction*> ActionRegistry::all() const
{
    std::vector<QAction*> items;
    for (QAction* item : m_actions)
        if (item)
            items.push_back(item);
    return items;
}

bool ActionRegistry::hasHandler(ActionId id) const
{
    const int index = int(id);
    if (index < 0 || index >= kActionCount)
        return false;
    for (const QMetaObject::Connection& connection : m_handlers[index])
        if (connection)
            return true;
    return false;
}

void ActionRegistry::takeOver(ActionId id, std::function<bool()> taker)
{
    const int index = int(id);
    // There is only one taker per id: a new one replaces the old, and an empty function ends the
    // take-over, since takenOver tests it before calling it.
    if (index >= 0 && index < kActionCount)
        m_takers[index] = std::move(taker);
}

bool ActionRegistry::takenOver(ActionId id) const
{
    const int index = int(id);
    return index >= 0 && index < kActionCount && m_takers[index] && m_takers[index]();
}

void ActionRegistry::remember(ActionId id, const QMetaObject::Connection& connection)
{
    // Connections that failed are not kept. The id needs no range check here because callers only
    // reach this after action(id) has found an item.
    if (connection)
        m_handlers[int(id)].push_back(connection);
}

QActionGroup* ActionRegistry::groupFor(ActionChoice choice)
{
    if (choice == ActionChoice::None)
        return nullptr;
    QActionGroup*& group = m_groups[std::size_t(choice)];
    if (!group) {
        group = new QActionGroup(this);
        group->setExclusive(true);
    }
    return group;
}

} // namespace pw
