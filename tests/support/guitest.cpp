/*
 * Shared plumbing of the GUI tests: each test's init deletes remembered palettes and views and
 * installs fresh scripted dialogs on the application; cleanup closes the windows, detaches the
 * dialogs and frees them. The other helpers wait on the event loop for a save or paint, or read
 * the screen.
 */
#include "guitest.h"

#include "actionregistry.h"
#include "app.h"
#include "filecontroller.h"
#include "mainwindow.h"
#include "viewmemory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace pw {

QAction* commandNamed(const QString& name)
{
    for (QAction* item : app()->actions()->all())
        if (item->objectName() == name)
            return item;
    qFatal("No command is named %s", qPrintable(name));
}

void GuiTest::installDialogs()
{
    // Colours and views chosen in an earlier test are remembered; every test
    // starts from the default ones.
    QFile::remove(App::palettesPath());
    QFile::remove(ViewMemory::filePath());
    m_dialogs = new ScriptedDialogs;
    app()->setDialogs(m_dialogs);
}

void GuiTest::waitForSave()
{
    // Polls with the event loop running, for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->files().isSaving(), 30000);
}

void GuiTest::settle()
{
    QCoreApplication::processEvents();
}

QImage GuiTest::onScreen(QWidget* w)
{
    QWidget* top = w->window();
    const QImage screen = top->screen()->grabWindow(top->winId()).toImage();
    // The widget's rectangle is cut from the whole window's grab; RGB32 gives the tests a single
    // pixel format to compare.
    return screen.copy(QRect(w->mapTo(top, QPoint()), w->size())).convertToFormat(QImage::Format_RGB32);
}

void GuiTest::activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void GuiTest::endRun()
{
    app()->closeWindows();
    // Detached before deletion, so the application never holds the freed script.
    app()->setDialogs(nullptr);
    delete m_dialogs;
    m_dialogs = nullptr;
}

void GuiTest::emptyFolder()
{
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

} // namespace pw
