// The command table: the words and keys of every menu item.
#include "actionregistry.h"

#include "nespalette.h"
#include "palettesetname.h"

namespace pw {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Rows come in three stretches so that together they follow the ActionId order: the fixed rows up
// to ViewGrid, then the eight palette set rows made in a loop, then ViewLoadMaster to AppleAbout.
// The registry files each row under its own id, so order alone does not place an action, but an id
// left out or given twice trips its assert. using enum lets the ids be written without the
// ActionId prefix.
std::vector<ActionSpec> buildTable()
{
    using enum ActionId;
    // Designated initializers must name fields in ActionSpec's declaration order (id, name, text,
    // keys, context, checkable, checked, enabled, choice, role), which is why ApplePrefs lists
    // keys before role. Every field left out keeps its default, such as the application-wide
    // shortcut context and being enabled at start. In each choice group of the table just one row
    // starts checked: Pen, the upper left box, decimal numbers, 8 columns and 4x zoom. The last
    // two agree with kDefaultPickerColumns and kDefaultPickerZoom of the view state. The palette
    // sets start with none checked.
    std::vector<ActionSpec> rows = {
        {.id = FileOpen, .name = "FileOpen", .text = text("&Open..."), .keys = "Ctrl+O"},
        // Ends File > Open Recent, below the files; on while there are any.
        {.id = FileClearRecent, .name = "FileClearRecent", .text = text("Clear Menu"), .enabled = false},
        {.id = FileSave, .name = "FileSave", .text = text("&Save"), .keys = "Ctrl+S"},
        {.id = FileSaveAs, .name = "FileSaveAs", .text = text("Save &As..."), .keys = "Ctrl+Shift+S"},
        {.id = FileExportImage, .name = "FileExportImage", .text = text("&Export Tiles as PNG...")},
        {.id = FileImportImage, .name = "FileImportImage", .text = text("&Import Tiles from PNG...")},
        {.id = FileImportScreen, .name = "FileImportScreen", .text = text("Import &Screen...")},
        {.id = FileCreatePatch, .name = "FileCreatePatch", .text = text("Create &Patch...")},
        {.id = FileApplyPatch, .name = "FileApplyPatch", .text = text("Appl&y Patch...")},
        {.id = ApplePrefs,
         .name = "ApplePrefs",
         .text = text("Preferences..."),
         .keys = "Ctrl+,",
         .role = QAction::PreferencesRole},
        {.id = FileQuit, .name = "FileQuit", .text = text("Quit"), .keys = "Ctrl+Q", .role = QAction::QuitRole},

        // Undo and Redo are enabled when there is a step to take, the box
        // commands when the active box can take them.
        {.id = EditUndo, .name = "EditUndo", .text = text("&Undo"), .keys = "Ctrl+Z", .enabled = false},
        {.id = EditRedo, .name = "EditRedo", .text = text("&Redo"), .keys = "Ctrl+Shift+Z; Ctrl+Y", .enabled = false},
        {.id = EditCut, .name = "EditCut", .text = text("Cu&t"), .keys = "Ctrl+X", .enabled = false},
        {.id = EditCopy, .name = "EditCopy", .text = text("&Copy"), .keys = "Ctrl+C", .enabled = false},
        {.id = EditPaste, .name = "EditPaste", .text = text("&Paste"), .keys = "Ctrl+V", .enabled = false},
        {.id = EditClear, .name = "EditClear", .text = text("Clear"), .enabled = false},
        {.id = EditCopyBlock, .name = "EditCopyBlock", .text = text("Copy &Block"), .keys = "Ctrl+Shift+C"},
        {.id = EditPasteBlock, .name = "EditPasteBlock", .text = text("Paste B&lock"), .keys = "Ctrl+Shift+V"},
        // The picker's selection: these act on it whichever window is active.
        {.id = EditSelectAll, .name = "EditSelectAll", .text = text("Select &All"), .keys = "Ctrl+A"},
        {.id = EditSelectNone, .name = "EditSelectNone", .text = text("Select &None"), .keys = "Ctrl+Shift+A"},
        {.id = EditFindTile, .name = "EditFindTile", .text = text("&Find Tile"), .keys = "Ctrl+F"},
        {.id = EditFindNext, .name = "EditFindNext", .text = text("Find Ne&xt"), .keys = "F3"},
        {.id = EditFindPrevious, .name = "EditFindPrevious", .text = text("Find Pre&vious"), .keys = "Shift+F3"},
        {.id = EditSelectDuplicates, .name = "EditSelectDuplicates", .text = text("Select &Duplicates")},
        {.id = EditMatchFlips, .name = "EditMatchFlips", .text = text("&Match Flipped Copies"), .checkable = true},
        {.id = EditFillSelection, .name = "EditFillSelection", .text = text("F&ill Selection with Active Tile")},

        // Every key carries Ctrl or Alt: the colour keys chosen in Preferences
        // are plain characters, and a plain letter here would take one away.
        {.id = TileFlipH, .name = "TileFlipH", .text = text("Flip &Horizontal"), .keys = "Ctrl+["},
        {.id = TileFlipV, .name = "TileFlipV", .text = text("Flip &Vertical"), .keys = "Ctrl+]"},
        {.id = TileRotateCW, .name = "TileRotateCW", .text = text("Rotate &Clockwise"), .keys = "Ctrl+R"},
        {.id = TileRotateCCW,
         .name = "TileRotateCCW",
         .text = text("Rotate C&ounter-clockwise"),
         .keys = "Ctrl+Shift+R"},
        {.id = TileFlipSelectionH, .name = "TileFlipSelectionH", .text = text("Flip Selection Hori&zontally")},
        {.id = TileFlipSelectionV, .name = "TileFlipSelectionV", .text = text("Flip Selection Vertic&ally")},
        {.id = TileShiftLeft, .name = "TileShiftLeft", .text = text("Shift &Left"), .keys = "Ctrl+Left"},
        {.id = TileShiftRight, .name = "TileShiftRight", .text = text("Shift &Right"), .keys = "Ctrl+Right"},
        {.id = TileShiftUp, .name = "TileShiftUp", .text = text("Shift &Up"), .keys = "Ctrl+Up"},
        {.id = TileShiftDown, .name = "TileShiftDown", .text = text("Shift &Down"), .keys = "Ctrl+Down"},
        {.id = TileSwapColors, .name = "TileSwapColors", .text = text("&Swap Colors..."), .keys = "Ctrl+Shift+X"},
        {.id = TileWholeBlock,
         .name = "TileWholeBlock",
         .text = text("Whole &Block"),
         .keys = "Ctrl+B",
         .checkable = true},
        {.id = TilePen,
         .name = "TilePen",
         .text = text("&Pen"),
         .keys = "Ctrl+Shift+P",
         .checkable = true,
         .checked = true,
         .choice = ActionChoice::Tool},
        {.id = TileFill,
         .name = "TileFill",
         .text = text("&Fill"),
         .keys = "Ctrl+Shift+F",
         .checkable = true,
         .choice = ActionChoice::Tool},
        {.id = TilePick,
         .name = "TilePick",
         .text = text("Pic&k Color"),
         .keys = "Ctrl+Shift+I",
         .checkable = true,
         .choice = ActionChoice::Tool},
        {.id = TileBoxUL,
         .name = "TileBoxUL",
         .text = text("Upper Left Box"),
         .keys = "Ctrl+1",
         .checkable = true,
         .checked = true,
         .choice = ActionChoice::ActiveBox},
        {.id = TileBoxUR,
         .name = "TileBoxUR",
         .text = text("Upper Right Box"),
         .keys = "Ctrl+2",
         .checkable = true,
         .choice = ActionChoice::ActiveBox},
        {.id = TileBoxLL,
         .name = "TileBoxLL",
         .text = text("Lower Left Box"),
         .keys = "Ctrl+3",
         .checkable = true,
         .choice = ActionChoice::ActiveBox},
        {.id = TileBoxLR,
         .name = "TileBoxLR",
         .text = text("Lower Right Box"),
         .keys = "Ctrl+4",
         .checkable = true,
         .choice = ActionChoice::ActiveBox},

        {.id = ViewGrid, .name = "ViewGrid", .text = text("Show &Grid"), .keys = "Ctrl+G", .checkable = true},
    };
    // The main window checks the set shown.
    static const char* const kSetNames[] = {"ViewPalette1", "ViewPalette2", "ViewPalette3", "ViewPalette4",
                                            "ViewPalette5", "ViewPalette6", "ViewPalette7", "ViewPalette8"};
    // Each set takes Alt with its digit while the boxes take Ctrl+1 to Ctrl+4, so the digit keys
    // of the two groups never clash.
    static const char* const kSetKeys[] = {"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8"};
    // Both arrays have eight entries, so this holds only while kSetCount is 8, the number of
    // ViewPalette ids. A change to kSetCount stops the build instead of reading past an array.
    static_assert(std::size(kSetNames) == kSetCount && std::size(kSetKeys) == kSetCount);
    // paletteSetAction(set) is ViewPalette1 + set, so set 0 gets ViewPalette1 and set 7 gets
    // ViewPalette8. The text comes whole from PaletteSetName, with no mnemonic added here, and
    // each row joins the PaletteSet group.
    for (int set = 0; set < kSetCount; ++set)
        rows.push_back({.id = paletteSetAction(set),
                        .name = kSetNames[set],
                        .text = PaletteSetName(set),
                        .keys = kSetKeys[set],
                        .checkable = true,
                        .choice = ActionChoice::PaletteSet});
    // Kept apart from rows because the palette rows must come between ViewGrid and ViewLoadMaster.
    // The offset steps use Alt with the arrows, because Ctrl with the arrows shifts a tile.
    // Columns 8, 16 and 32 come in the order that pickerColumnsAction's index 0 to 2 expects, and
    // zoom 1x to 4x in the order of pickerZoomAction, which maps zoom 2 to ViewZoom1 + 1. The two
    // number style items have no mnemonic.
    const std::vector<ActionSpec> more = {
        {.id = ViewLoadMaster, .name = "ViewLoadMaster", .text = text("Load &Master Palette...")},
        {.id = ViewResetMaster, .name = "ViewResetMaster", .text = text("&Reset Master Palette")},
        {.id = ViewLoadSets, .name = "ViewLoadSets", .text = text("&Load Palette Sets...")},
        {.id = ViewSaveSets, .name = "ViewSaveSets", .text = text("Sa&ve Palette Sets...")},
        {.id = ViewGoToOffset, .name = "ViewGoToOffset", .text = text("Go to &Offset...")},
        // One byte with Left and Right, one tile (16 bytes) with Up and Down,
        // as a hex viewer's rows run.
        {.id = ViewOffsetBackByte,
         .name = "ViewOffsetBackByte",
         .text = text("Start One Byte Earlier"),
         .keys = "Alt+Left"},
        {.id = ViewOffsetForwardByte,
         .name = "ViewOffsetForwardByte",
         .text = text("Start One Byte Later"),
         .keys = "Alt+Right"},
        {.id = ViewOffsetBackTile,
         .name = "ViewOffsetBackTile",
         .text = text("Start One Tile Earlier"),
         .keys = "Alt+Up"},
        {.id = ViewOffsetForwardTile,
         .name = "ViewOffsetForwardTile",
         .text = text("Start One Tile Later"),
         .keys = "Alt+Down"},
        {.id = ViewWholeFile, .name = "ViewWholeFile", .text = text("Tiles From &Whole File"), .checkable = true},
        {.id = ViewNumbersDecimal,
         .name = "ViewNumbersDecimal",
         .text = text("1, 2, 3 \u2026"),
         .checkable = true,
         .checked = true,
         .choice = ActionChoice::NumberStyle},
        {.id = ViewNumbersHex,
         .name = "ViewNumbersHex",
         .text = text("$00, $01 \u2026"),
         .checkable = true,
         .choice = ActionChoice::NumberStyle},
        {.id = View8x16, .name = "View8x16", .text = text("&8x16 Sprites"), .checkable = true},
        {.id = ViewColumns8,
         .name = "ViewColumns8",
         .text = text("&8"),
         .checkable = true,
         .checked = true,
         .choice = ActionChoice::PickerColumns},
        {.id = ViewColumns16,
         .name = "ViewColumns16",
         .text = text("&16"),
         .checkable = true,
         .choice = ActionChoice::PickerColumns},
        {.id = ViewColumns32,
         .name = "ViewColumns32",
         .text = text("&32"),
         .checkable = true,
         .choice = ActionChoice::PickerColumns},
        {.id = ViewZoom1,
         .name = "ViewZoom1",
         .text = text("&1x"),
         .checkable = true,
         .choice = ActionChoice::PickerZoom},
        {.id = ViewZoom2,
         .name = "ViewZoom2",
         .text = text("&2x"),
         .checkable = true,
         .choice = ActionChoice::PickerZoom},
        {.id = ViewZoom3,
         .name = "ViewZoom3",
         .text = text("&3x"),
         .checkable = true,
         .choice = ActionChoice::PickerZoom},
        {.id = ViewZoom4,
         .name = "ViewZoom4",
         .text = text("&4x"),
         .checkable = true,
         .checked = true,
         .choice = ActionChoice::PickerZoom},
        {.id = ViewArrangements, .name = "ViewArrangements", .text = text("&Arrangements"), .keys = "Ctrl+Shift+G"},
        // A free arrangement of the tiles selected in the picker, in its own window.
        {.id = ViewArrangeSelection, .name = "ViewArrangeSelection", .text = text("Arrange &Selection")},
        {.id = AppleAbout, .name = "AppleAbout", .text = text("About Pixelwren..."), .role = QAction::AboutRole},
    };
    // Puts the later rows after the palette rows; more is const, so its rows are copied, not
    // moved.
    rows.insert(rows.end(), more.begin(), more.end());
    // Returned by value, to be kept once as the static table below.
    return rows;
}

} // namespace

const std::vector<ActionSpec>& actionTable()
{
    // Built on the first call only, through the thread-safe initialization of a function-local
    // static, and kept until the program ends. Every call, including the one made by each
    // default-constructed ActionRegistry, gets a reference to this same vector.
    static const std::vector<ActionSpec> table = buildTable();
    return table;
}

} // namespace pw
