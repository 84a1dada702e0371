// The words the editor says to the user in message boxes and questions, kept
// together so that they read alike and can be reviewed in one place.
#pragma once

#include "numbers.h"
#include "patch.h"
#include "screen.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace pw::messages {

// Opening a file.

/// Shown when a file cannot be opened; exiting adds that the run ends with it.
QString fileRefused(const QString& name, const QString& reason, bool exiting);
/// The reason of fileRefused for a path that names nothing.
QString noSuchFile();
/// The reason of fileRefused for a file the system would not let us read.
QString cannotRead(const QString& why);
/// The reason of fileRefused for a writable file the system would not open for writing.
QString cannotOpenForWriting(const QString& why);
/// Asked when the chosen file cannot be written, before opening it read-only.
QString fileLocked(const QString& name, const QString& reason);
/// The buttons of fileLocked; the first opens the file.
QStringList fileLockedChoices();
/// Asked when a ROM has no CHR banks, before showing its PRG banks as tiles.
QString noChrBanks();
/// Asked when earlier unsaved work on the opened file was kept by the recovery file.
/// keptIn is the folder where declined work is kept for days days;
/// arrangements when the work holds changed arrangements too.
QString offerRecovery(const QString& name, std::size_t changedTiles, bool arrangements, const QString& keptIn,
                      int days);
/// Shown when the arrangements kept with restored work cannot be read (why);
/// the rest was restored, and copy is where the work is kept for days days.
QString recoveredArrangementsDamaged(const QString& name, const QString& why, const QString& copy, int days);
/// Shown when kept work was done on another file than the one now at its path;
/// copy is where the work is kept for days days (empty when it could not be kept).
QString recoveryNotForThisFile(const QString& name, const QString& why, const QString& copy, int days);
/// The why of recoveryNotForThisFile when the file's length differs.
QString recoveryOtherSize(std::int64_t then, std::int64_t now);
/// The why of recoveryNotForThisFile when the file's bytes differ.
QString recoveryOtherContent();
/// Offered at start-up for an untitled document an earlier run left unsaved.
QString offerUntitledRecovery(const QString& name, const QString& keptIn, int days);
/// Shown when such a document cannot be put back; copy is where it was set aside.
QString untitledNotRecovered(const QString& name, const QString& why, const QString& copy, int days);
/// Why: the kept bytes are not the ones the work was done on.
QString untitledBytesDamaged();
/// Shown once a run when the unsaved work cannot be kept in folder.
QString recoveryNotProtected(const QString& folder, const QString& why);
/// The why of recoveryNotProtected when the folder cannot be made.
QString recoveryFolderNotCreated();

// Saving, and the question before changes are lost.

/// Shown when saving into the open file fails; fileAsItWas when nothing of
/// the file was changed (a new file was being written beside it, or nothing
/// was written yet), else the tiles were being written over the old ones.
QString saveFailed(const QString& name, const QString& why, bool fileAsItWas);
/// Shown when Save As could not make its copy.
QString copyFailed(const QString& name, const QString& why);
/// Asked when Save finds the open file deleted or replaced.
QString fileGoneBeforeSave(const QString& name);
/// Asked when Save finds the file changed by another program.
QString fileChangedBeforeSave(const QString& name);
/// Shown when the copy made by Save As was written but cannot be taken up.
QString copyNotTakenUp(const QString& copyName, const QString& why, const QString& openName);
/// Shown when the arrangements kept beside a file that was opened cannot be taken.
QString projectNotRead(const QString& projectName, const QString& why);
/// Shown when the tiles were saved but their arrangements could not be.
QString projectNotSaved(const QString& projectName, const QString& why);
/// Asked before changes are given up; before says what is about to happen.
QString saveChangesBefore(const QString& name, const QString& before);
/// The before of saveChangesBefore when the program is about to end.
QString quitting();
/// Asked when a picture of this size (as "16x16"), large enough for the 2x2
/// block, is pasted into one box; the three answers.
QString pasteLargePicture(const QString& size);
QString pasteAsBlock();
QString pasteTopLeftTile();
QString cancel();
/// Told after a picture larger than a box, too small for the block, was pasted.
QString pastedTopLeftOnly(const QString& size);
/// Added to saveChangesBefore when Save would commit painted boxes, named by place.
QString saveCommitsBoxes(const QStringList& places);
/// The before of saveChangesBefore when another file is about to be opened.
QString openingAnotherFile();

// Another program and the open file.

/// Shown when the open file was deleted by another program.
QString fileDeletedOutside(const QString& name);
/// Asked when the open file was rewritten or replaced by another program.
QString fileChangedOutside(const QString& name, bool replaced);
/// The buttons of fileChangedOutside; the first reads the file again.
QStringList fileChangedChoices();
/// Shown when Reload finds the tiles elsewhere in the file, with work unsaved.
QString reloadRefusedOtherLayout(const QString& name);
/// Shown when Reload finds a file that cannot be opened.
QString reloadRefused(const QString& name, const QString& reason);
/// The status line after the file was read again with nothing unsaved.
QString reloadedQuietly(bool undoable);

// Where the tiles start.

/// Shown when no tile fits anywhere else in the file.
QString regionNotMovable();
/// Asked before changes are given up to show tiles from elsewhere in the file.
QString saveChangesBeforeMoving(const QString& name);
/// Starts the status line after a move turned on View > Tiles From Whole File.
QString nowWholeFile();
/// The starts the tiles may have, for offsetPrompt and offsetOutOfRange.
QString offsetRange(const QString& first, const QString& last);
/// The prompt of View > Go To Offset.
QString offsetPrompt(const QString& range);
/// Shown when what was typed at offsetPrompt is not a number.
QString notAnOffset(const QString& typed);
/// Shown when the typed offset lies outside the file's range.
QString offsetOutOfRange(const QString& offset, const QString& range);
/// Shown when recovered work started its tiles where this file has none now.
QString regionNotRestored(const QString& offset, const QString& why);

// Colours.

/// The title of the NES colour chooser for one swatch of a set.
QString swatchTitle(int swatch, const QString& setName);
/// The titles of the palette file dialogs, and the files they offer first.
QString loadMasterTitle();
QString loadSetsTitle();
QString saveSetsTitle();
QString masterPaletteFilter();
QString paletteSetsFilter();
/// Asked by Swap Colors.
QString swapWhichColors();
/// Shown when a master palette file cannot be read.
QString paletteUnreadable(const QString& name, const QString& why);
/// Shown when a master palette file holds no palette.
QString paletteNotLoaded(const QString& name, const QString& why);
/// Shown when a palette set file cannot be read or holds no sets.
QString setsNotLoaded(const QString& name, const QString& why);
/// Shown when the palette sets could not be written.
QString setsNotSaved(const QString& name, const QString& why);

// PNG sheets.

/// The title of the tile range chooser of Export Tiles as PNG.
QString exportTitle();
/// The title of the tile range chooser of Import Tiles from PNG.
QString importTitle();
/// Why File > Export refuses the open file itself as its image.
QString exportOntoOpenFile(const QString& name);
/// Shown when a sheet could not be written.
QString exportFailed(const QString& name, const QString& why);
/// Shown when a sheet could not be read or did not fit.
QString importFailed(const QString& name, const QString& why);
/// Shown after an import in which some pixels had none of the display colours.
QString colorsApproximated(const QString& name, std::int64_t pixels);

// Arrangements.

/// Asked for the name of a new or renamed arrangement.
QString arrangementNamePrompt();
/// Asked for the shape of a new arrangement.
QString arrangementShapePrompt();
/// Shown when a shape typed for a new arrangement is not one.
QString arrangementShapeRefused(const QString& typed);
/// Shown when a name typed for an arrangement is empty or another's.
QString arrangementNameRefused(const QString& name);
/// Titles and filters of a nametable's file dialogs.
QString nametableFileTitle(bool attributes, bool load);
QString nametableFileFilter(bool attributes);
/// Shown when a .nam or .atr file has a size that is not one of them.
QString nametableFileWrongSize(const QString& name, std::size_t size, bool attributes);
/// Shown when an arrangement's file could not be read or written.
QString arrangementFileNotRead(const QString& name, const QString& why);
QString arrangementFileNotWritten(const QString& name, const QString& why);
/// Shown when a picture is not the size of the arrangement it is imported into.
QString arrangementPictureWrongSize(const Status& status);
/// Told after a picture was read into an arrangement's tiles.
QString arrangementImported(const QString& name, std::int64_t approximated, std::int64_t conflicts);

// Patches.

/// Asked by Create Patch: against which original; says when pixels painted in
/// a box are left out.
QString patchOriginal(const QString& name, bool uncommittedBoxes);
/// The buttons of patchOriginal: the file as opened, another file, cancel.
QStringList patchOriginalChoices();
/// Asked by Create Patch when a file has an iNES header.
QString patchLeaveHeaderOut();
/// Asked when the patch's name gives no format.
QString patchFormat(const QString& patchName);
/// The buttons of patchFormat: IPS, BPS, cancel.
QStringList patchFormatChoices();
/// Asked when a file is too large for IPS: Yes makes a BPS patch instead.
QString patchTooLargeForIps(const Status& made);
/// Shown when a file needed for a patch cannot be read.
QString patchFileUnreadable(const QString& name, const QString& why);
/// Shown when a patch or its result could not be written.
QString patchNotWritten(const QString& name, const QString& why);
/// Asked by Apply Patch for an IPS patch on a file with an iNES header.
QString patchApplyWhere(const QString& patchName);
/// The buttons of patchApplyWhere: the whole file, after the header, cancel.
QStringList patchApplyWhereChoices();
/// Asked when a BPS patch was made for another file: Yes applies it anyway.
QString patchForOtherFile(const QString& patchName, const QString& name, const Status& applied);
/// Shown when a patch is refused: nothing was changed.
QString patchRefused(const QString& patchName, const QString& why);
/// Shown when the patched bytes cannot be opened as a file: nothing was changed.
QString patchResultRefused(const QString& patchName, const QString& reason);
/// The name a patch's result goes by until it is saved: "Untitled (patched from game.nes)".
QString untitledPatched(const QString& sourceName);
/// The status line once a patch's result is open, not yet saved.
QString patchAppliedUnsaved(const QString& patchName, const QString& sourceName);
/// What is being done when a patch's result takes the open file's place (follows "before").
QString openingPatchedFile();
/// Asked before an untitled document would be lost: Save asks where.
QString saveUntitledBefore(const QString& name, const QString& before);

// Tiles in groups, in the picker.

/// The status line after Find Tile or Select Duplicates: how many tiles were selected.
QString tilesFound(int count);
/// Said when Select Duplicates finds no tile that repeats another.
QString noDuplicates();
/// The names of the undo steps of the operations on the picker's selection.
QString deleteTilesStep();
QString fillTilesStep();
QString flipSelectionStep();
QString moveTilesStep();
QString copyTilesStep();
QString swapTilesStep();
QString pasteTilesStep();
QString cutTilesStep();
/// Told after a picture pasted from another program had pixels of none of the display colours.
QString pastedColorsApproximated(std::int64_t pixels);

// Importing a screen.

/// Shown when the picture of Import Screen cannot be read.
QString screenPictureUnreadable(const QString& name, const QString& why);
/// Shown when the picture is not one whole screen.
QString screenNotOneScreen(const QString& name, int width, int height);
/// Shown when the master palette chosen cannot be read (also in the preview).
QString screenMasterUnreadable(const QString& name, const QString& why);
/// Why the picture gives no screen, in the preview and when it is refused.
QString screenRefused(const Status& status);
/// Why the screen's tiles cannot be laid into the bank.
QString screenNotPlaced(const Status& status);
/// The preview's sentence for a screen that can be imported.
QString screenPreview(std::int64_t changedPixels, std::int32_t tiles);
/// The undo step of an import.
QString importScreenStep();
/// The name of the nametable an import makes, before a free one is found.
QString screenArrangementName(const QString& pictureName);

// The main window's captions.

/// The window's title for the open file's name (empty before a file is open);
/// "[*]" is where Qt shows the modified mark.
QString windowTitle(const QString& name, bool readOnly);
/// A box's caption: its place and the number of the tile it shows (tile 0: none),
/// with a mark when it holds pixels its tile in the bank does not have.
QString boxCaption(const QString& place, std::int32_t tile, NumberStyle style, bool uncommitted);
/// The Undo and Redo items: with the name of the step they would take, or
/// alone when there is none.
QString undoItem(bool available, const QString& step);
QString redoItem(bool available, const QString& step);

} // namespace pw::messages
