#include "menubar.h"

#include <QAction>
#include <QActionGroup>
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
    regionItems(view);
}

void MenuBar1::regionItems(QMenu* view)
{
    view->addSeparator()->setObjectName(QStringLiteral("ViewRegionSeparator"));
    addItem(view, "ViewGoToOffset", QStringLiteral("Go to &Offset..."), nullptr);
    // One byte with Left and Right, one tile (16 bytes) with Up and Down, as a
    // hex viewer's rows run. They work from the tile browser as well.
    const std::pair<const char*, const char*> moves[] = {
        {"ViewOffsetBackByte", "Ctrl+Alt+Left"},
        {"ViewOffsetForwardByte", "Ctrl+Alt+Right"},
        {"ViewOffsetBackTile", "Ctrl+Alt+Up"},
        {"ViewOffsetForwardTile", "Ctrl+Alt+Down"},
    };
    const QString texts[] = {QStringLiteral("Start One Byte Earlier"), QStringLiteral("Start One Byte Later"),
                             QStringLiteral("Start One Tile Earlier"), QStringLiteral("Start One Tile Later")};
    for (std::size_t i = 0; i < std::size(moves); ++i)
        addItem(view, moves[i].first, texts[i], moves[i].second)->setShortcutContext(Qt::ApplicationShortcut);
    addItem(view, "ViewWholeFile", QStringLiteral("Tiles From &Whole File"), nullptr)->setCheckable(true);

    auto* numbers = new QMenu(QStringLiteral("Tile &Numbers"), view);
    numbers->setObjectName(QStringLiteral("ViewNumbersMenu"));
    numbers->menuAction()->setObjectName(QStringLiteral("ViewNumbersMenu"));
    view->addMenu(numbers);
    auto* styles = new QActionGroup(numbers);
    for (QAction* item : {addItem(numbers, "ViewNumbersDecimal", QStringLiteral("1, 2, 3 \u2026"), nullptr),
                          addItem(numbers, "ViewNumbersHex", QStringLiteral("$00, $01 \u2026"), nullptr)}) {
        item->setCheckable(true);
        styles->addAction(item);
    }
    numbers->actions().first()->setChecked(true);

    addItem(view, "View8x16", QStringLiteral("&8x16 Sprites"), nullptr)->setCheckable(true);
}

} // namespace pw
