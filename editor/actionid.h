// The typed names of the program's commands.
#pragma once

#include <QMetaType>

namespace pw {

/// One command of the program: a menu item with its keys. The registry holds
/// one action for each; every menu is built from those actions.
enum class ActionId {
    FileOpen,
    FileClearRecent,
    FileSave,
    FileSaveAs,
    FileExportImage,
    FileImportImage,
    FileImportScreen,
    FileCreatePatch,
    FileApplyPatch,
    ApplePrefs,
    FileQuit,

    EditUndo,
    EditRedo,
    EditCut,
    EditCopy,
    EditPaste,
    EditClear,
    EditCopyBlock,
    EditPasteBlock,
    EditSelectAll,
    EditSelectNone,
    EditFindTile,
    EditFindNext,
    EditFindPrevious,
    EditSelectDuplicates,
    EditMatchFlips,
    EditFillSelection,

    TileFlipH,
    TileFlipV,
    TileRotateCW,
    TileRotateCCW,
    TileFlipSelectionH,
    TileFlipSelectionV,
    TileShiftLeft,
    TileShiftRight,
    TileShiftUp,
    TileShiftDown,
    TileSwapColors,
    TileWholeBlock,
    TilePen,
    TileFill,
    TilePick,
    TileBoxUL,
    TileBoxUR,
    TileBoxLL,
    TileBoxLR,

    ViewGrid,
    ViewPalette1,
    ViewPalette2,
    ViewPalette3,
    ViewPalette4,
    ViewPalette5,
    ViewPalette6,
    ViewPalette7,
    ViewPalette8,
    ViewLoadMaster,
    ViewResetMaster,
    ViewLoadSets,
    ViewSaveSets,
    ViewGoToOffset,
    ViewOffsetBackByte,
    ViewOffsetForwardByte,
    ViewOffsetBackTile,
    ViewOffsetForwardTile,
    ViewWholeFile,
    ViewNumbersDecimal,
    ViewNumbersHex,
    View8x16,
    ViewColumns8,
    ViewColumns16,
    ViewColumns32,
    ViewZoom1,
    ViewZoom2,
    ViewZoom3,
    ViewZoom4,
    ViewArrangements,
    ViewArrangeSelection,
    AppleAbout,

    /// How many there are; no command.
    Count,
};

inline constexpr int kActionCount = int(ActionId::Count);

/// View > Palette's item for set 0-7.
constexpr ActionId paletteSetAction(int set)
{
    return ActionId(int(ActionId::ViewPalette1) + set);
}

/// Tile's item that makes box 0-3 the active one.
constexpr ActionId activeBoxAction(int box)
{
    return ActionId(int(ActionId::TileBoxUL) + box);
}

/// View > Picker Columns' item for 8, 16 or 32 columns (index 0-2).
constexpr ActionId pickerColumnsAction(int index)
{
    return ActionId(int(ActionId::ViewColumns8) + index);
}

/// View > Picker Zoom's item for zoom 1-4.
constexpr ActionId pickerZoomAction(int zoom)
{
    return ActionId(int(ActionId::ViewZoom1) + zoom - 1);
}

} // namespace pw

Q_DECLARE_METATYPE(pw::ActionId)
