#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace pw {

/// Hands the keys typed in the editor's windows to the colour keys before any
/// control sees them: a focused check box or button must not eat a colour key
/// (Space toggling a box instead of choosing its pen). Keys held with Ctrl, Alt
/// or Meta are commands and pass untouched.
class ColorKeyFilter : public QObject {
public:
    /// take chooses the pen of a colour key's text and answers whether the
    /// text was one; the filter watches the whole application from now on.
    explicit ColorKeyFilter(std::function<bool(const QString&)> take, QObject* parent = nullptr);

    /// Colour keys typed anywhere in window are taken from now on.
    void serve(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether a key press delivered to watched may be a colour key.
    bool watches(QObject* watched) const;

    std::function<bool(const QString&)> m_take;
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace pw
