/*
 * Drives the main window the way a user would: each file or answer a dialog will ask for is queued
 * on the scripted dialogs before the action that asks, and each save is waited out before
 * returning.
 */
#include "editing.h"

#include "app.h"
#include "mainwindow.h"

#include <QAction>

namespace pw {

bool EditingTest::startWith(const QString& file, std::deque<int> answers)
{
    app()->closeWindows();
    m_dialogs->openAnswers = {file};
    m_dialogs->questionAnswers = std::move(answers);
    const bool started = app()->start();
    m_dialogs->questionAnswers.clear();
    return started;
}

void EditingTest::commit(std::int32_t tile, const TilePixels& pixels)
{
    MainWindow* w = mainWindow();
    // Box 0 is the one every commit uses; picking loads the tile into it before it is painted
    // over.
    w->document().pickTile(0, tile);
    w->document().setBoxPixels(0, pixels, QStringLiteral("Paste"));
    w->document().commitBox(0);
}

void EditingTest::save()
{
    mainWindow()->action(ActionId::FileSave)->trigger();
    waitForSave();
}

void EditingTest::saveAs(const QString& target)
{
    m_dialogs->saveAnswers = {target};
    mainWindow()->action(ActionId::FileSaveAs)->trigger();
    waitForSave(); // onto the open file, it is a Save
}

} // namespace pw
