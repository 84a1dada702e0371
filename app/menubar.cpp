/*
 * Builds the menu bar from a fixed table. menuLayout returns the menus as Submenu specs whose
 * entries are action ids, separators or nested submenus. The constructor turns each spec into a
 * QMenu with makeMenu and fills it with fill, which recurses into submenus. Actions come from the
 * registry, and an id the registry has no action for is left out. Once everything is built, the
 * constructor finds the Open Recent submenu by its object name and keeps it for recentFilesMenu.
 */
#include "menubar.h"

#include "actionregistry.h"

#include <QMenu>

#include <variant>
#include <vector>

namespace pw {

namespace {

// The name defaults to empty, so most separators get an empty object name; only a separator given
// its own name can be found by it.
struct Separator {
    const char* name = ""; ///< the object name, for the few that tests and users know
};
// Declared ahead so that Entry can name it while Submenu holds Entries of its own, which lets
// submenus nest to any depth.
struct Submenu;
using Entry = std::variant<ActionId, Separator, Submenu>;
struct Submenu {
    const char* name;
    const char* text;
    std::vector<Entry> entries; ///< empty for one filled by its owner (Open Recent)
};

// The object name the constructor searches for; it must match the Submenu in the File layout, or
// recentFilesMenu stays null because findChild finds nothing.
constexpr const char* kRecentMenu = "FileOpenRecent";

/// The menus in order, each with its items in order.
std::vector<Submenu> menuLayout()
{
    using enum ActionId;
    // One unnamed separator reused wherever the layout needs a plain line; each use stores its own
    // copy in the entry list.
    const Separator line;
    return {
        {"FileMenu",
         "&File",
         {FileOpen, Submenu{kRecentMenu, "Open &Recent", {}}, line, FileSave, FileSaveAs, line, FileExportImage,
          FileImportImage, FileImportScreen, line, FileCreatePatch, FileApplyPatch, line, ApplePrefs, FileQuit}},
        {"EditMenu",
         "&Edit",
         {EditUndo,
          EditRedo,
          Separator{"UntitledMenu0"},
          EditCut,
          EditCopy,
          EditPaste,
          EditClear,
          line,
          EditCopyBlock,
          EditPasteBlock,
          line,
          EditSelectAll,
          EditSelectNone,
          line,
          EditFindTile,
          EditFindNext,
          EditFindPrevious,
          EditSelectDuplicates,
          EditMatchFlips,
          line,
          EditFillSelection}},
        {"TileMenu",
         "&Tile",
         {TileFlipH,      TileFlipV,      TileRotateCW,   TileRotateCCW, TileFlipSelectionH, TileFlipSelectionV,
          line,           TileShiftLeft,  TileShiftRight, TileShiftUp,   TileShiftDown,      line,
          TileSwapColors, TileWholeBlock, line,           TilePen,       TileFill,           TilePick,
          line,           TileBoxUL,      TileBoxUR,      TileBoxLL,     TileBoxLR}},
        {"ViewMenu",
         "&View",
         {ViewGrid,
          Submenu{"ViewPaletteMenu",
                  "&Palette",
                  {ViewPalette1, ViewPalette2, ViewPalette3, ViewPalette4, line, ViewPalette5, ViewPalette6,
                   ViewPalette7, ViewPalette8}},
          ViewLoadMaster,
          ViewResetMaster,
          ViewLoadSets,
          ViewSaveSets,
          Separator{"ViewRegionSeparator"},
          ViewGoToOffset,
          ViewOffsetBackByte,
          ViewOffsetForwardByte,
          ViewOffsetBackTile,
          ViewOffsetForwardTile,
          ViewWholeFile,
          Submenu{"ViewNumbersMenu", "Tile &Numbers", {ViewNumbersDecimal, ViewNumbersHex}},
          View8x16,
          Submenu{"ViewPickerColumnsMenu", "Picker &Columns", {ViewColumns8, ViewColumns16, ViewColumns32}},
          Submenu{"ViewPickerZoomMenu", "Picker &Zoom", {ViewZoom1, ViewZoom2, ViewZoom3, ViewZoom4}},
          line,
          ViewArrangements,
          ViewArrangeSelection,
          line,
          AppleAbout}},
    };
}

// The menu and its menu action both get the spec's name, so either can be looked up by it. The
// text is read as UTF-8 and the name as Latin-1. The parent takes ownership, so Qt deletes the
// menu with it.
QMenu* makeMenu(const Submenu& spec, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromUtf8(spec.text), parent);
    menu->setObjectName(QString::fromLatin1(spec.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(spec.name));
    return menu;
}

// Adds the entries in the order of the layout. A submenu is created, added, and only then filled
// with its own entries, so the nesting follows the table. An id for which the registry returns
// null adds nothing, not even a placeholder.
void fill(QMenu* menu, const std::vector<Entry>& entries, const ActionRegistry& actions)
{
    for (const Entry& entry : entries) {
        if (const auto* id = std::get_if<ActionId>(&entry)) {
            if (QAction* item = actions.action(*id))
                menu->addAction(item);
        } else if (const auto* separator = std::get_if<Separator>(&entry)) {
            // addSeparator returns the separator's action, which is where the name goes; unnamed
            // separators get an empty name.
            menu->addSeparator()->setObjectName(QString::fromLatin1(separator->name));
        } else {
            const auto& submenu = std::get<Submenu>(entry);
            QMenu* inner = makeMenu(submenu, menu);
            menu->addMenu(inner);
            fill(inner, submenu.entries, actions);
        }
    }
}

} // namespace

MenuBar::MenuBar(const ActionRegistry& actions)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // menuLayout builds a fresh table on each call, and the top-level menus appear in its order:
    // File, Edit, Tile, View.
    for (const Submenu& spec : menuLayout()) {
        QMenu* menu = makeMenu(spec, this);
        addMenu(menu);
        fill(menu, spec.entries, actions);
    }
    // findChild searches all descendants by default, so it reaches the Open Recent submenu nested
    // inside File; it returns null if no menu has that name.
    m_recentFiles = findChild<QMenu*>(QString::fromLatin1(kRecentMenu));
}

} // namespace pw
