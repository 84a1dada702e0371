#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace pw {

/// Holds back what the user types, clicks and closes while a save runs, so
/// that nothing changes the bank under it and no second save starts inside
/// it; windows still repaint.
class InputBlocker : public QObject {
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop: return true;
        case QEvent::Close: event->ignore(); return true;
        default: return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace pw
