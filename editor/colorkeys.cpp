#include "colorkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

namespace pw {

namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

ColorKeyFilter::ColorKeyFilter(std::function<bool(const QString&)> take, QObject* parent)
    : QObject(parent), m_take(std::move(take))
{
    // On the application, not on the windows: a key goes to the focused control
    // first, and only what that control ignores would reach a window's filter.
    QCoreApplication::instance()->installEventFilter(this);
}

void ColorKeyFilter::serve(QWidget* window)
{
    m_windows.emplace_back(window);
}

bool ColorKeyFilter::watches(QObject* watched) const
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

bool ColorKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || (key->modifiers() & kCommandModifiers) || !watches(watched))
        return false;
    return m_take(key->text());
}

} // namespace pw
