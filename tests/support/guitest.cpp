#include "guitest.h"

#include "app.h"

namespace pw {

void GuiTest::installDialogs()
{
    m_dialogs = new ScriptedDialogs;
    app()->setDialogs(m_dialogs);
}

void GuiTest::endRun()
{
    app()->closeWindows();
    app()->setDialogs(nullptr);
    delete m_dialogs;
    m_dialogs = nullptr;
}

} // namespace pw
