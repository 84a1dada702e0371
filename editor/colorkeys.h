#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class QKeyEvent;
class QWidget;

namespace pw {

class EditorState;

/// The colour keys: the key set for each pixel value chooses that value as the
/// pen, typed in any window served. The keys reach them before any control
/// sees them: a focused check box or button must not eat a colour key (Space
/// toggling a box instead of choosing its pen). Keys held with Ctrl, Alt or
/// Meta are commands and pass untouched.
class ColorKeys : public QObject {
    Q_OBJECT
public:
    /// Watches the whole application from now on, with the keys z, x, c and v
    /// until others are given.
    explicit ColorKeys(EditorState& state, QObject* parent = nullptr);

    /// The keys, index = pixel value, owned by the caller (the preferences); an
    /// empty one matches nothing.
    void setKeys(const std::array<QString, 4>* keys) { m_keys = keys; }
    /// The pixel value whose key is key, whatever its case, the lowest when
    /// two share it; -1 when none.
    int colorOfKey(const QString& key) const;

    /// Colour keys typed anywhere in window are taken from now on.
    void serve(QWidget* window);
    /// A key that no control took: the pen becomes its colour, if it has one,
    /// and the swatches show the key all the same.
    void takeUnclaimed(const QKeyEvent& event);

signals:
    /// A key was typed as a colour key, whether or not it chose a colour.
    void keyTyped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether a key press delivered to watched may be a colour key.
    bool watches(QObject* watched) const;
    void take(const QString& key);

    EditorState& m_state;
    const std::array<QString, 4>* m_keys;
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace pw
