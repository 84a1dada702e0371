#include "colorkeys.h"

#include "editorstate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace pw {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

const std::array<QString, 4>& defaultKeys()
{
    static const std::array<QString, 4> keys{QStringLiteral("z"), QStringLiteral("x"), QStringLiteral("c"),
                                             QStringLiteral("v")};
    return keys;
}

} // namespace

ColorKeys::ColorKeys(EditorState& state, QObject* parent) : QObject(parent), m_state(state), m_keys(&defaultKeys())
{
    // On the application, not on the windows: a key goes to the focused control
    // first, and only what that control ignores would reach a window's filter.
    QCoreApplication::instance()->installEventFilter(this);
}

int ColorKeys::colorOfKey(const QString& key) const
{
    if (!m_keys || key.isEmpty())
        return -1;
    for (int i = 0; i < int(m_keys->size()); ++i) {
        const QString& shortcut = (*m_keys)[std::size_t(i)];
        if (!shortcut.isEmpty() && shortcut.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ColorKeys::serve(QWidget* window)
{
    m_windows.emplace_back(window);
}

void ColorKeys::take(const QString& key)
{
    m_state.setPen(colorOfKey(key));
    emit keyTyped();
}

void ColorKeys::takeUnclaimed(const QKeyEvent& event)
{
    // A key held with Ctrl or Alt is a command, never a colour key, even when
    // its command is disabled and the key falls through to here.
    if (!(event.modifiers() & kCommandModifiers))
        take(event.text());
}

bool ColorKeys::watches(QObject* watched) const
{
    if (!watched->isWidgetType())
        return false;
    // A menu bar opened from the keyboard takes letters as its items' mnemonics.
    if (qobject_cast<QMenuBar*>(watched) || qobject_cast<QMenu*>(watched))
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [window](const QPointer<QWidget>& served) { return served == window; });
}

bool ColorKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || (key->modifiers() & kCommandModifiers) || !watches(watched))
        return false;
    if (colorOfKey(key->text()) < 0)
        return false;
    take(key->text());
    return true;
}

} // namespace pw
