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

    TileFlipH,
    TileFlipV,
    TileRotateCW,
    TileRotateCCW,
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
    ViewArrangements,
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

} // namespace pw

Q_DECLARE_METATYPE(pw::ActionId)
