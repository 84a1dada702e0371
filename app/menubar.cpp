#include "menubar.h"

#include <QAction>
#include <QMenu>

namespace pw {

namespace {

QMenu* makeMenu(QMenuBar* bar, const char* name, const QString& text)
{
    auto* menu = new QMenu(text, bar);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    bar->addMenu(menu);
    return menu;
}

QAction* addItem(QMenu* menu, const char* name, const QString& text, const char* shortcut,
                 QAction::MenuRole role = QAction::NoRole)
{
    auto* item = new QAction(text, menu);
    item->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    item->setMenuRole(role);
    menu->addAction(item);
    return item;
}

} // namespace

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled1();
    Untitled2();
    Untitled3();
    addImageItems();
}

void MenuBar1::Untitled1()
{
    QMenu* file = makeMenu(this, "FileMenu", QStringLiteral("&File"));
    addItem(file, "FileSave", QStringLiteral("&Save"), "Ctrl+S");
    addItem(file, "FileSaveAs", QStringLiteral("Save &As..."), nullptr);
    addItem(file, "ApplePrefs", QStringLiteral("Preferences..."), "Ctrl+,", QAction::PreferencesRole);
    addItem(file, "FileQuit", QStringLiteral("Quit"), "Ctrl+Q", QAction::QuitRole);
}

void MenuBar1::Untitled2()
{
    // Undo and Redo are enabled by the main window when there is a step to
    // take; the other items carry no command yet and are shown disabled so
    // that nobody expects them to act on a box.
    QMenu* edit = makeMenu(this, "EditMenu", QStringLiteral("&Edit"));
    addItem(edit, "EditUndo", QStringLiteral("&Undo"), "Ctrl+Z")->setEnabled(false);
    QAction* redo = addItem(edit, "EditRedo", QStringLiteral("&Redo"), nullptr);
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    redo->setEnabled(false);
    QAction* separator = edit->addSeparator();
    separator->setObjectName(QStringLiteral("UntitledMenu0"));
    addItem(edit, "EditCut", QStringLiteral("Cu&t"), "Ctrl+X")->setEnabled(false);
    addItem(edit, "EditCopy", QStringLiteral("&Copy"), "Ctrl+C")->setEnabled(false);
    addItem(edit, "EditPaste", QStringLiteral("&Paste"), "Ctrl+V")->setEnabled(false);
    addItem(edit, "EditClear", QStringLiteral("Clear"), nullptr)->setEnabled(false);
}

void MenuBar1::Untitled3()
{
    QMenu* view = makeMenu(this, "ViewMenu", QStringLiteral("&View"));
    addItem(view, "ViewGrid", QStringLiteral("Show &Grid"), "Ctrl+G")->setCheckable(true);
    addItem(view, "AppleAbout", QStringLiteral("About Pixelwren..."), nullptr, QAction::AboutRole);
}

void MenuBar1::addImageItems()
{
    // Beside Save As in File, ahead of Preferences and Quit.
    auto* file = findChild<QMenu*>(QStringLiteral("FileMenu"));
    QAction* before = findChild<QAction*>(QStringLiteral("ApplePrefs"));
    QAction* separator = file->insertSeparator(before);
    QAction* exportItem = addItem(file, "FileExportImage", QStringLiteral("&Export Tiles as PNG..."), nullptr);
    file->insertAction(separator, exportItem);
    file->insertAction(separator,
                       addItem(file, "FileImportImage", QStringLiteral("&Import Tiles from PNG..."), nullptr));
    file->insertSeparator(exportItem);

    QMenu* edit = findChild<QMenu*>(QStringLiteral("EditMenu"));
    edit->addSeparator();
    addItem(edit, "EditCopyBlock", QStringLiteral("Copy &Block"), "Ctrl+Shift+C");
    addItem(edit, "EditPasteBlock", QStringLiteral("Paste B&lock"), "Ctrl+Shift+V");
}

} // namespace pw
