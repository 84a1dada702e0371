#include "menubar.h"

#include "nescolordialog.h"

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
    // The menu bar serves the tile browser as well: right after a pick the
    // browser is the active window, and the keys must work there too.
    item->setShortcutContext(Qt::ApplicationShortcut);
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
    tileMenu();
    Untitled3();
    addImageItems();
}

void MenuBar1::Untitled1()
{
    QMenu* file = makeMenu(this, "FileMenu", QStringLiteral("&File"));
    addItem(file, "FileOpen", QStringLiteral("&Open..."), "Ctrl+O");
    auto* recent = new QMenu(QStringLiteral("Open &Recent"), file);
    recent->setObjectName(QStringLiteral("FileOpenRecent"));
    recent->menuAction()->setObjectName(QStringLiteral("FileOpenRecent"));
    file->addMenu(recent);
    file->addSeparator();
    addItem(file, "FileSave", QStringLiteral("&Save"), "Ctrl+S");
    addItem(file, "FileSaveAs", QStringLiteral("Save &As..."), "Ctrl+Shift+S");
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
    PaletteItems(view);
    regionItems(view);
    view->addSeparator();
    addItem(view, "AppleAbout", QStringLiteral("About Pixelwren..."), nullptr, QAction::AboutRole);
}

void MenuBar1::regionItems(QMenu* view)
{
    view->addSeparator()->setObjectName(QStringLiteral("ViewRegionSeparator"));
    addItem(view, "ViewGoToOffset", QStringLiteral("Go to &Offset..."), nullptr);
    // One byte with Left and Right, one tile (16 bytes) with Up and Down, as a
    // hex viewer's rows run. They work from the tile browser as well.
    const std::pair<const char*, const char*> moves[] = {
        {"ViewOffsetBackByte", "Alt+Left"},
        {"ViewOffsetForwardByte", "Alt+Right"},
        {"ViewOffsetBackTile", "Alt+Up"},
        {"ViewOffsetForwardTile", "Alt+Down"},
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

void MenuBar1::PaletteItems(QMenu* view)
{
    // The main window checks the set shown and draws each set's colours as its icon.
    auto* palette = new QMenu(QStringLiteral("&Palette"), view);
    palette->setObjectName(QStringLiteral("ViewPaletteMenu"));
    palette->menuAction()->setObjectName(QStringLiteral("ViewPaletteMenu"));
    view->addMenu(palette);
    auto* group = new QActionGroup(palette);
    group->setExclusive(true);
    for (int set = 0; set < kSetCount; ++set) {
        const QByteArray name = "ViewPalette" + QByteArray::number(set + 1);
        const QByteArray shortcut = "Alt+" + QByteArray::number(set + 1);
        QAction* item = addItem(palette, name.constData(), PaletteSetName(set), shortcut.constData());
        item->setCheckable(true);
        group->addAction(item);
        if (set == kBackgroundSetCount - 1)
            palette->addSeparator();
    }
    addItem(view, "ViewLoadMaster", QStringLiteral("Load &Master Palette..."), nullptr);
    addItem(view, "ViewResetMaster", QStringLiteral("&Reset Master Palette"), nullptr);
    addItem(view, "ViewLoadSets", QStringLiteral("&Load Palette Sets..."), nullptr);
    addItem(view, "ViewSaveSets", QStringLiteral("Sa&ve Palette Sets..."), nullptr);
}

void MenuBar1::tileMenu()
{
    // Every shortcut carries Ctrl: the colour keys chosen in Preferences are
    // plain characters, and a plain letter here would take one of them away.
    QMenu* tile = makeMenu(this, "TileMenu", QStringLiteral("&Tile"));
    addItem(tile, "TileFlipH", QStringLiteral("Flip &Horizontal"), "Ctrl+[");
    addItem(tile, "TileFlipV", QStringLiteral("Flip &Vertical"), "Ctrl+]");
    addItem(tile, "TileRotateCW", QStringLiteral("Rotate &Clockwise"), "Ctrl+R");
    addItem(tile, "TileRotateCCW", QStringLiteral("Rotate C&ounter-clockwise"), "Ctrl+Shift+R");
    tile->addSeparator();
    addItem(tile, "TileShiftLeft", QStringLiteral("Shift &Left"), "Ctrl+Left");
    addItem(tile, "TileShiftRight", QStringLiteral("Shift &Right"), "Ctrl+Right");
    addItem(tile, "TileShiftUp", QStringLiteral("Shift &Up"), "Ctrl+Up");
    addItem(tile, "TileShiftDown", QStringLiteral("Shift &Down"), "Ctrl+Down");
    tile->addSeparator();
    addItem(tile, "TileSwapColors", QStringLiteral("&Swap Colors..."), "Ctrl+Shift+X");
    addItem(tile, "TileWholeBlock", QStringLiteral("Whole &Block"), "Ctrl+B")->setCheckable(true);

    // Exactly one tool, and one active box, at a time.
    const auto addChoices = [this, tile](std::initializer_list<std::array<const char*, 3>> items) {
        tile->addSeparator();
        auto* group = new QActionGroup(this);
        for (const auto& [name, text, shortcut] : items) {
            QAction* item = addItem(tile, name, QString::fromLatin1(text), shortcut);
            item->setCheckable(true);
            group->addAction(item);
        }
        group->actions().constFirst()->setChecked(true);
    };
    addChoices({{"TilePen", "&Pen", "Ctrl+Shift+P"},
                {"TileFill", "&Fill", "Ctrl+Shift+F"},
                {"TilePick", "Pic&k Color", "Ctrl+Shift+I"}});
    addChoices({{"TileBoxUL", "Upper Left Box", "Ctrl+1"},
                {"TileBoxUR", "Upper Right Box", "Ctrl+2"},
                {"TileBoxLL", "Lower Left Box", "Ctrl+3"},
                {"TileBoxLR", "Lower Right Box", "Ctrl+4"}});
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
