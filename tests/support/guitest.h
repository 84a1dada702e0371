#pragma once

#include "scripteddialogs.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

class QAction;

namespace pw {

/// The program's command whose object name is name ("FileSave"), for tests whose
/// rows name the items; a name without a command stops the run, as a misspelt
/// name would otherwise test nothing.
QAction* commandNamed(const QString& name);

/// Base of the GUI test classes: a temporary folder, and scripted dialogs that
/// a test function installs in init() and gives back, with its run, in cleanup().
/// A class that needs more before or after each test declares its own init()
/// or cleanup(), which then runs in place of the one here.
class GuiTest : public QObject {
    Q_OBJECT
protected:
    QTemporaryDir m_dir;
    ScriptedDialogs* m_dialogs = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    /// Lets the save under way in the main window finish; fails the test when it does not.
    static void waitForSave();
    /// Lets every asked-for paint happen, so that what is on screen is current.
    static void settle();
    /// What the widget shows on screen now: its window's last painted image.
    static QImage onScreen(QWidget* w);
    /// Makes window the active one, as a click on it would; fails the test when it does not become so.
    static void activate(QWidget* window);
    /// Answers every dialog from a fresh script.
    void installDialogs();
    /// Closes the run's windows and gives the real dialogs back.
    void endRun();
    /// Removes everything a test left in the temporary folder.
    void emptyFolder();

private slots:
    void init() { installDialogs(); }
    void cleanup() { endRun(); }
};

} // namespace pw
