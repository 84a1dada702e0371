#include "guitest.h"

#include "app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace pw {

void GuiTest::installDialogs()
{
    // Colours chosen in an earlier test are remembered; every test starts
    // from the default ones.
    QFile::remove(App::palettesPath());
    m_dialogs = new ScriptedDialogs;
    app()->setDialogs(m_dialogs);
}

void GuiTest::settle() { QCoreApplication::processEvents(); }

void GuiTest::endRun()
{
    app()->closeWindows();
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
