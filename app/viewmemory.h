#pragma once

#include "viewstate.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace pw {

class ViewOptions;

/// Keeps how the user left the views from run to run, per user, in
/// "pixelwren.view" beside the preferences file: the tile numbers' style,
/// the 8x16 order, where the two windows were, the tile browser's height,
/// columns and zoom.
/// It follows the windows and writes a moment after the last change.
class ViewMemory : public QObject {
    Q_OBJECT
public:
    ViewMemory(ViewOptions& options, QObject* parent = nullptr);
    ~ViewMemory() override;

    /// The file, beside the preferences; empty when there is no place for it.
    static QString filePath();

    /// Reads the file and shows the numbers and the order as they were.
    void load();
    /// Puts the main window where it was, when that is on a screen now.
    void placeMainWindow(QWidget& window) const;
    /// Puts the tile browser where it was and as tall; false when nothing is
    /// remembered of it, or its place is on no screen now.
    bool placePicker(QWidget& picker) const;
    /// From now on, remembers what becomes of the windows and the options.
    void follow(QWidget& mainWindow, QWidget& picker);
    /// Writes the state now, when it differs from what the file holds.
    void saveNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleSave();
    ViewState current() const;

    ViewOptions& m_options;
    ViewState m_loaded;
    ViewState m_written;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_picker;
    QTimer* m_delay = nullptr;
};

} // namespace pw
