/*
 * Builds every sentence the editor shows the user as a QString, each passed through Qt's
 * translation under the "Messages" context. Most functions take the variable parts (file names,
 * reasons, counts) and fill them into %1, %2 … markers with QString::arg. Short lowercase
 * fragments such as noSuchFile, recoveryOtherSize or quitting carry no final period, so they can
 * fill the reason or "before" slot of a larger sentence. Counts that need a singular and a plural
 * go through plural, and some functions read a Status's numbers array by position. No function
 * keeps state, so they can be called in any order.
 */
#include "messages.h"

#include "numbers.h"
#include "patchproblems.h"
#include "translations.h"

#include <QCoreApplication>

namespace pw::messages {

namespace {

// Every sentence here shares the fixed "Messages" context; when the installed translations hold no
// entry for a text, QCoreApplication::translate returns the source text itself.
QString tr(const char* sentence)
{
    return QCoreApplication::translate("Messages", sentence);
}

// One source text for every count; the installed English translation holds
// its singular and plural.
QString plural(const char* sentence, std::int64_t n)
{
    // Sentences passed here carry %n or %Ln for the count; any %1 marker is left for the caller to
    // fill with arg afterwards.
    return translateCount("Messages", sentence, n);
}

} // namespace

QString fileRefused(const QString& name, const QString& reason, bool exiting)
{
    // %1 is the file name and %2 a reason fragment such as noSuchFile() or cannotRead(why); the
    // period after %2 is added here, which is why those fragments end without one.
    QString text = tr("The file \"%1\" cannot be opened: %2.").arg(name, reason);
    // Only a refusal that ends the run says so.
    if (exiting)
        text += tr("\nPixelwren will now exit.");
    return text;
}

QString noSuchFile()
{
    // Lowercase and without a final period, so it reads as the tail of a sentence such as
    // fileRefused's "%2.".
    return tr("there is no such file");
}

QString cannotRead(const QString& why)
{
    // The why text is appended after translation, so it stays as the caller gave it; the
    // translated part keeps its trailing space to separate the two.
    return tr("it cannot be read: ") + why;
}

QString cannotOpenForWriting(const QString& why)
{
    return tr("it cannot be opened for reading and writing: ") + why;
}

QString fileLocked(const QString& name, const QString& reason)
{
    // One arg call with two strings fills %1 with name and %2 with reason in a single pass.
    return tr("The file \"%1\" cannot be changed: %2.\n\n"
              "You can open it read-only: everything works except Save, and Save As keeps "
              "your changes in another file.")
        .arg(name, reason);
}

QStringList fileLockedChoices()
{
    // The list order is fixed here; only the words depend on the translation.
    return {tr("Open Read-Only"), tr("Cancel")};
}

QString noChrBanks()
{
    return tr("This ROM has no CHR banks! Would you like to edit the PRG banks instead?\n\n"
              "The PRG bank contains NES program data which should not be edited. "
              "However, it may be where the sprites are stored.");
}

QString offerRecovery(const QString& name, std::size_t changedTiles, bool arrangements, const QString& keptIn, int days)
{
    // changedTiles fills the %1 of the inner phrase, which then becomes %2 of the outer sentence.
    const QString what = arrangements ? tr("%1 changed tiles, and changed arrangements").arg(changedTiles)
                                      : tr("%1 changed tiles").arg(changedTiles);
    // The string-only arg fills %1 to %3, and the separate arg(days) then fills the lowest
    // remaining marker, %4. For example, "game.nes", 12 tiles, arrangements true and 7 days give
    // "… on "game.nes" … (12 changed tiles, and changed arrangements) … for 7 days, then deleted."
    return tr("Pixelwren found work on \"%1\" that was not saved when it last ended (%2).\n\n"
              "Would you like to restore it? Choose No to set it aside: it is kept in \"%3\" "
              "for %4 days, then deleted.")
        .arg(name, what, keptIn)
        .arg(days);
}

QString recoveredArrangementsDamaged(const QString& name, const QString& why, const QString& copy, int days)
{
    QString text = tr("The arrangements kept with the unsaved work on \"%1\" could not be read: %2.\n\n"
                      "The rest of the work was restored; the arrangements are as they were saved.")
                       .arg(name, why);
    // With an empty copy the message stops after "as they were saved."; otherwise the sentence
    // naming the copy and its days is appended.
    if (!copy.isEmpty())
        text += tr(" The kept work is in \"%1\" for %2 days, then deleted.").arg(copy).arg(days);
    return text;
}

QString recoveryNotForThisFile(const QString& name, const QString& why, const QString& copy, int days)
{
    // why is a reason fragment such as recoveryOtherSize or recoveryOtherContent, filling %2
    // before the period.
    QString text = tr("Pixelwren found work on \"%1\" that was not saved when it last ended, but it "
                      "was done on another file than the one there now: %2.\n\n"
                      "The work was not restored, so that it cannot land on other data.")
                       .arg(name, why);
    // As in recoveredArrangementsDamaged, the kept-copy sentence appears only when copy is
    // non-empty.
    if (!copy.isEmpty())
        text += tr(" It is kept in \"%1\" for %2 days, then deleted.").arg(copy).arg(days);
    return text;
}

QString recoveryOtherSize(std::int64_t then, std::int64_t now)
{
    // Each size is filled by its own arg on a 64-bit integer, without digit grouping: 40976 then
    // and 262160 now give "the file had 40976 bytes then and has 262160 bytes now".
    return tr("the file had %1 bytes then and has %2 bytes now").arg(then).arg(now);
}

QString recoveryOtherContent()
{
    return tr("the file has the same length, but other bytes");
}

QString offerUntitledRecovery(const QString& name, const QString& keptIn, int days)
{
    // name and keptIn fill %1 and %2 in one call; days then fills %3 as the lowest marker left.
    return tr("Pixelwren found \"%1\", which was never saved, when it last ended.\n\n"
              "Would you like to open it again? Choose No to set it aside: it is kept in \"%2\" "
              "for %3 days, then deleted.")
        .arg(name, keptIn)
        .arg(days);
}

QString untitledNotRecovered(const QString& name, const QString& why, const QString& copy, int days)
{
    QString text = tr("\"%1\", which was never saved, cannot be opened again: %2.").arg(name, why);
    // The text ends after the reason when copy is empty; only a non-empty copy adds where the
    // remains are kept.
    if (!copy.isEmpty())
        text += tr(" What was kept of it is in \"%1\" for %2 days, then deleted.").arg(copy).arg(days);
    return text;
}

QString untitledBytesDamaged()
{
    return tr("the bytes kept of it are not the ones it was made of");
}

QString recoveryNotProtected(const QString& folder, const QString& why)
{
    // why is a fragment such as recoveryFolderNotCreated(), placed before the period of the first
    // paragraph.
    return tr("Pixelwren cannot keep your unsaved work in \"%1\": %2.\n\n"
              "Your work is not protected: a crash or a power cut before you save would lose it. "
              "Save often, or make the folder writable.")
        .arg(folder, why);
}

QString recoveryFolderNotCreated()
{
    return tr("the folder could not be created");
}

QString saveFailed(const QString& name, const QString& why, bool fileAsItWas)
{
    // fileAsItWas picks which account of the file's present contents is given; the chosen sentence
    // becomes %3.
    const QString held = fileAsItWas ? tr("The file is as it was.")
                                     : tr("The tiles were being written over the old ones in the file: some of "
                                          "its tiles may be new and some old; the rest of the file is as it was.");
    // why stands on a line of its own as %2, so it may itself span a full sentence.
    return tr("The tiles could not be saved to \"%1\":\n%2\n%3 Your tiles are kept: try again, "
              "or use Save As to save them elsewhere.")
        .arg(name, why, held);
}

// The copy replaces its target only once it is complete, so a failure leaves
// whatever was there before untouched.
QString copyFailed(const QString& name, const QString& why)
{
    return tr("The tiles could not be saved to \"%1\":\n%2\n"
              "Nothing was written there. Your tiles are kept: try again, "
              "or choose another place.")
        .arg(name, why);
}

// The damaged file stays on disk as it is: the user may mend it by hand
// before saving replaces it.
QString projectNotRead(const QString& projectName, const QString& why)
{
    // projectName fills both %1 markers, because arg replaces every occurrence of the
    // lowest-numbered marker.
    return tr("The arrangements in \"%1\" could not be read: %2.\nThe file opens without them; "
              "\"%1\" is left as it is until you save, which replaces it.")
        .arg(projectName, why);
}

QString projectNotSaved(const QString& projectName, const QString& why)
{
    // Unlike saveFailed, this message states that the tiles themselves were written, so only the
    // arrangements are at stake.
    return tr("The tiles were saved, but the arrangements could not be saved to \"%1\":\n%2\n"
              "Your arrangements are kept: try again, or use Save As.")
        .arg(projectName, why);
}

QString fileGoneBeforeSave(const QString& name)
{
    // Ends with a yes/no question; it differs from fileChangedBeforeSave only in what happened to
    // the file.
    return tr("The file \"%1\" has been deleted or replaced by another program since it was "
              "opened, so nothing was written to it.\n\n"
              "Would you like to save the tiles to a file of your choice?")
        .arg(name);
}

QString fileChangedBeforeSave(const QString& name)
{
    return tr("The file \"%1\" has been changed by another program since "
              "Pixelwren last read or saved it, so nothing was written to it.\n\n"
              "Would you like to save the tiles to a file of your choice?")
        .arg(name);
}

QString copyNotTakenUp(const QString& copyName, const QString& why, const QString& openName)
{
    // Three names in one call: the copy saved, the reason it could not be opened, and the file
    // still being edited.
    return tr("The tiles were saved to \"%1\", but it could not be opened "
              "for editing:\n%2\nYou are still editing \"%3\".")
        .arg(copyName, why, openName);
}

QString saveChangesBefore(const QString& name, const QString& before)
{
    // before is an action phrase such as quitting() or openingAnotherFile(), which fits "before
    // %2?".
    return tr("Do you want to save the tiles you changed in \"%1\" before %2?\n"
              "Your changes will be lost if you don't save them.")
        .arg(name, before);
}

QString saveCommitsBoxes(const QStringList& places)
{
    // places must not be empty, since first() is read unguarded.
    QString named = places.first();
    // Places after the first are joined by ", " except the last, which takes " and ": ["top-left",
    // "top-right", "bottom-left"] gives i=1 ", top-right" (2 is not 3) and i=2 " and bottom-left"
    // (3 equals 3), so "top-left, top-right and bottom-left"; one place stays alone.
    for (qsizetype i = 1; i < places.size(); ++i)
        named += (i + 1 == places.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + places[i];
    // The number of places chooses singular or plural of "box(es)"; the joined names fill %1.
    return plural("Save also puts in the tiles the pixels painted in the %1 box(es).", places.size()).arg(named);
}

QString pasteLargePicture(const QString& size)
{
    // size is already formatted by the caller and is placed as is.
    return tr("The picture on the clipboard is %1 pixels, larger than a box (8x8). Paste its top-left "
              "16x16 pixels into the four boxes as a 2x2 block, or only its top-left 8x8 pixels into "
              "this box?")
        .arg(size);
}

QString pasteAsBlock()
{
    // The wording matches the first choice named in pasteLargePicture's question.
    return tr("Paste as 2x2 Block");
}

QString pasteTopLeftTile()
{
    // Matches the second choice named in pasteLargePicture's question.
    return tr("Top-Left 8x8 Only");
}

QString cancel()
{
    return tr("Cancel");
}

QString pastedTopLeftOnly(const QString& size)
{
    return tr("The picture on the clipboard is %1 pixels: only its top-left 8x8 pixels were pasted, the "
              "rest was cut off.")
        .arg(size);
}

QString quitting()
{
    // A fragment that fits the "before %2" slot of saveChangesBefore or saveUntitledBefore.
    return tr("quitting");
}

QString openingAnotherFile()
{
    return tr("opening another file");
}

QString fileDeletedOutside(const QString& name)
{
    return tr("The file \"%1\" has been deleted by another program.\n\n"
              "Your tiles are still here: use Save As to keep them in a file.")
        .arg(name);
}

QString fileChangedOutside(const QString& name, bool replaced)
{
    // replaced chooses the verb phrase that fills %2.
    const QString what = replaced ? tr("replaced by another file") : tr("changed by another program");
    return tr("The file \"%1\" has been %2.\n\n"
              "Reload reads its tiles again (you can undo that); boxes with painted pixels keep them. "
              "Keep Mine keeps the tiles shown here, and the next Save writes them into the file.")
        .arg(name, what);
}

QStringList fileChangedChoices()
{
    // The labels match the Reload and Keep Mine that fileChangedOutside describes; only their
    // words are translated.
    return {tr("Reload"), tr("Keep Mine")};
}

QString reloadRefusedOtherLayout(const QString& name)
{
    // name fills both %1 markers, since arg replaces each occurrence.
    return tr("The file \"%1\" now keeps its tiles in another place, so it was not read again: "
              "that would give up your unsaved tiles, and could not be undone.\n\n"
              "Your tiles are still here: use Save As to keep them in a file, then open \"%1\" again.")
        .arg(name);
}

QString reloadRefused(const QString& name, const QString& reason)
{
    return tr("The file \"%1\" could not be read again: %2.\n\n"
              "Your tiles are still here: use Save As to keep them in a file.")
        .arg(name, reason);
}

QString reloadedQuietly(bool undoable)
{
    // Short: the status line is as wide as the tile grid, and the region follows.
    return undoable ? tr("Changed on disk, read again (Undo goes back):") : tr("Changed on disk, read again:");
}

QString regionNotMovable()
{
    // Fixed text with no arguments.
    return tr("This file is too short to hold a tile anywhere else.");
}

QString saveChangesBeforeMoving(const QString& name)
{
    return tr("Do you want to save the tiles you changed in \"%1\" before showing other tiles?\n"
              "Your changes will be lost if you don't save them.")
        .arg(name);
}

QString nowWholeFile()
{
    // Ends with a colon, like reloadedQuietly, so further text can follow it on the status line.
    return tr("Now tiles from the whole file:");
}

QString offsetRange(const QString& first, const QString& last)
{
    // first and last are already-formatted offsets; the phrase serves as the range argument of
    // offsetPrompt and offsetOutOfRange.
    return tr("from %1 to %2").arg(first, last);
}

QString offsetPrompt(const QString& range)
{
    // The prompt only names the accepted notations; reading the typed text happens elsewhere.
    return tr("Show the tiles from byte (decimal, or hexadecimal after 0x or $), %1:").arg(range);
}

QString notAnOffset(const QString& typed)
{
    // The two examples, 16400 and 0x4010 or $4010, are the same value in decimal and in
    // hexadecimal.
    return tr("\"%1\" is not a byte offset. Type a decimal number such as 16400, "
              "or a hexadecimal one such as 0x4010 or $4010.")
        .arg(typed);
}

QString offsetOutOfRange(const QString& offset, const QString& range)
{
    // range is offsetRange's phrase, so the sentence reads "they can start from … to …".
    return tr("No tiles can start at byte %1 of this file: they can start %2.").arg(offset, range);
}

QString regionNotRestored(const QString& offset, const QString& why)
{
    return tr("The work could not be restored: its tiles started at byte %1, "
              "and this file has no tiles there now.\n%2")
        .arg(offset, why);
}

QString swatchTitle(int swatch, const QString& setName)
{
    // Numbered from 1 as Preferences numbers the colour keys, so that "Color 2"
    // is the same swatch in every window. Swatch 0 is the backdrop, which every
    // set shares.
    return swatch == 0 ? tr("Color 1: Backdrop (All Sets)") : tr("Color %1 of %2").arg(swatch + 1).arg(setName);
}

QString loadMasterTitle()
{
    return tr("Load Master Palette");
}

QString loadSetsTitle()
{
    return tr("Load Palette Sets");
}

QString saveSetsTitle()
{
    return tr("Save Palette Sets");
}

QString masterPaletteFilter()
{
    // Qt file dialogs read the pattern in parentheses, so a translation must keep "(*.pal)" as it
    // is.
    return tr("NES palettes (*.pal)");
}

QString paletteSetsFilter()
{
    // Two extensions are accepted, separated by a space inside the parentheses.
    return tr("Palette sets (*.dat *.pal)");
}

QString swapWhichColors()
{
    return tr("Swap which two colors?");
}

QString paletteUnreadable(const QString& name, const QString& why)
{
    return tr("The palette file \"%1\" could not be read:\n%2").arg(name, why);
}

QString paletteNotLoaded(const QString& name, const QString& why)
{
    return tr("The palette file \"%1\" could not be loaded:\n%2").arg(name, why);
}

QString setsNotLoaded(const QString& name, const QString& why)
{
    return tr("The palette set file \"%1\" could not be loaded:\n%2").arg(name, why);
}

QString setsNotSaved(const QString& name, const QString& why)
{
    return tr("The palette sets could not be saved to \"%1\":\n%2\nNothing was written there.").arg(name, why);
}

QString exportTitle()
{
    return tr("Export Tiles as PNG");
}

QString importTitle()
{
    return tr("Import Tiles from PNG");
}

QString exportOntoOpenFile(const QString& name)
{
    // Refuses an export whose target name is the open file.
    return tr("The tiles were not exported: \"%1\" is the open file, which the picture would "
              "replace. Choose another name.")
        .arg(name);
}

QString exportFailed(const QString& name, const QString& why)
{
    return tr("The tiles could not be exported to \"%1\":\n%2").arg(name, why);
}

QString importFailed(const QString& name, const QString& why)
{
    return tr("The tiles could not be imported from \"%1\":\n%2\nNothing was changed.").arg(name, why);
}

QString colorsApproximated(const QString& name, std::int64_t pixels)
{
    // pixels chooses the form and fills %n; name then fills %1.
    return plural("%n pixel(s) of \"%1\" had none of the four display colours; each took the nearest one.", pixels)
        .arg(name);
}

QString arrangementNamePrompt()
{
    return tr("Name of the arrangement:");
}

QString arrangementShapePrompt()
{
    // The prompt lists both accepted shapes; checking them happens elsewhere.
    return tr("Size in tiles, across by down (1 to 64 each, as \"4x4\"), or \"nametable\" and the first "
              "tile of its pattern table (as \"nametable 257\" or \"nametable $100\"):");
}

QString arrangementShapeRefused(const QString& typed)
{
    return tr("\"%1\" is neither a size from 1x1 to 64x64 nor \"nametable\" with the first tile of a "
              "pattern table (tile 1, 257, 513 ...). Nothing was made.")
        .arg(typed);
}

QString arrangementNameRefused(const QString& name)
{
    // A name of only blanks counts as empty after trimmed(), so it gets the "needs a name" text
    // instead of the duplicate one.
    return name.trimmed().isEmpty() ? tr("An arrangement needs a name.")
                                    : tr("Another arrangement is already named \"%1\". Choose another name.").arg(name);
}

QString nametableFileTitle(bool attributes, bool load)
{
    // attributes chooses the kind of table and load the verb, giving four titles.
    if (attributes)
        return load ? tr("Load Attribute Table") : tr("Save Attribute Table");
    return load ? tr("Load Nametable") : tr("Save Nametable");
}

QString nametableFileFilter(bool attributes)
{
    // The pattern in parentheses must keep its form for the file dialog to filter by it.
    return attributes ? tr("Attribute tables (*.atr)") : tr("Nametables (*.nam)");
}

QString nametableFileWrongSize(const QString& name, std::size_t size, bool attributes)
{
    // The expected size is named in words because it depends on the kind of file.
    const QString expected = attributes ? tr("an attribute table has 64 bytes")
                                        : tr("a nametable has 960 bytes, or 1,024 with its attribute table");
    // size is formatted by FormatCount before arg places it as %2.
    return tr("\"%1\" is %2 bytes long, but %3. Nothing was changed.")
        .arg(name, QString::fromStdString(FormatCount(size)), expected);
}

QString arrangementFileNotRead(const QString& name, const QString& why)
{
    return tr("\"%1\" could not be read:\n%2\nNothing was changed.").arg(name, why);
}

QString arrangementFileNotWritten(const QString& name, const QString& why)
{
    return tr("\"%1\" could not be written:\n%2").arg(name, why);
}

QString arrangementPictureWrongSize(const Status& status)
{
    // The numbers are read by position, so the caller must fill at least four.
    const auto& n = status.numbers;
    // numbers[0] and [1] become the picture's width and height, [2] and [3] the arrangement's.
    return tr("The picture is %1x%2 pixels, but the arrangement is %3x%4. Nothing was changed.")
        .arg(n[0])
        .arg(n[1])
        .arg(n[2])
        .arg(n[3]);
}

QString arrangementImported(const QString& name, std::int64_t approximated, std::int64_t conflicts)
{
    // Only notes whose counts are positive are collected.
    QStringList told;
    if (approximated > 0)
        told << plural("%n pixel(s) of \"%1\" had none of their cell's set's colours; each took the nearest one.",
                       approximated)
                    .arg(name);
    if (conflicts > 0)
        told << plural("%n pixel(s) of tiles shown in several cells differed from the tile's first cell; the first "
                       "cell's were kept.",
                       conflicts);
    // Notes are joined one per line; with both counts zero the result is an empty string.
    return told.join(QLatin1Char('\n'));
}

QString patchOriginal(const QString& name, bool uncommittedBoxes)
{
    QString text = tr("The patch will hold what turns the original into \"%1\" as Save would write "
                      "it now. Which file is the original?")
                       .arg(name);
    // The extra line appears only when some box holds pixels not yet committed.
    if (uncommittedBoxes)
        text += tr("\nPixels painted in a box but not committed are left out.");
    return text;
}

QStringList patchOriginalChoices()
{
    // Three choices in a fixed order; only their words are translated.
    return {tr("The File as Opened"), tr("Another File…"), tr("Cancel")};
}

QString patchLeaveHeaderOut()
{
    // The yes/no question about the 16-byte header is asked in a single string.
    return tr("Leave the 16-byte iNES header out of the patch?\nA patch without it applies to copies "
              "of the ROM with and without a header.");
}

QString patchFormat(const QString& patchName)
{
    return tr("Which kind of patch should \"%1\" be?").arg(patchName);
}

QStringList patchFormatChoices()
{
    // IPS and BPS are format names, so they are not translated; only Cancel is.
    return {QStringLiteral("IPS"), QStringLiteral("BPS"), tr("Cancel")};
}

QString patchTooLargeForIps(const Status& made)
{
    // numbers[0] holds the file size, converted to unsigned 64-bit for arg.
    return tr("A file of %1 bytes is larger than the 16 MiB an IPS patch can describe.\n"
              "Make a BPS patch instead?")
        .arg(std::uint64_t(made.numbers[0]));
}

QString patchFileUnreadable(const QString& name, const QString& why)
{
    return tr("The file \"%1\" could not be read: %2").arg(name, why);
}

QString patchNotWritten(const QString& name, const QString& why)
{
    return tr("\"%1\" could not be written:\n%2\nNothing was written there.").arg(name, why);
}

QString patchApplyWhere(const QString& patchName)
{
    // patchName is the only argument; the choices are given by patchApplyWhereChoices.
    return tr("This file has an iNES header. Does \"%1\" patch the whole file (the usual), or "
              "the bytes after the header?")
        .arg(patchName);
}

QStringList patchApplyWhereChoices()
{
    return {tr("Whole File"), tr("After the Header"), tr("Cancel")};
}

QString patchForOtherFile(const QString& patchName, const QString& name, const Status& applied)
{
    // numbers[0] is the CRC32 the patch expects and numbers[1] the open file's; each is narrowed
    // to 32 bits before crcText formats it, and the four strings fill %1 to %4 in order.
    return tr("The patch \"%1\" was made for a file with the CRC32 %2, but \"%3\" has the CRC32 %4.\n"
              "Apply it anyway?")
        .arg(patchName, crcText(std::uint32_t(applied.numbers[0])), name, crcText(std::uint32_t(applied.numbers[1])));
}

QString patchRefused(const QString& patchName, const QString& why)
{
    return tr("The patch \"%1\" cannot be applied: %2.\nNothing was changed.").arg(patchName, why);
}

QString patchResultRefused(const QString& patchName, const QString& reason)
{
    return tr("The file that \"%1\" makes cannot be opened: %2.\nNothing was changed.").arg(patchName, reason);
}

QString untitledPatched(const QString& sourceName)
{
    // Titles a result that has no file yet, naming the file it came from.
    return tr("Untitled (patched from %1)").arg(sourceName);
}

QString patchAppliedUnsaved(const QString& patchName, const QString& sourceName)
{
    // Tells the user that the source stayed as it was and that Save still asks for a place.
    return tr("\"%1\" was applied to \"%2\", which is unchanged. The result is not saved yet: "
              "Save asks where it goes.")
        .arg(patchName, sourceName);
}

QString openingPatchedFile()
{
    return tr("opening the patched file");
}

QString saveUntitledBefore(const QString& name, const QString& before)
{
    // Like saveChangesBefore, but for work that has never had a file.
    return tr("\"%1\" has not been saved yet. Do you want to save it before %2?\n"
              "It will be lost if you don't save it.")
        .arg(name, before);
}

QString tilesFound(int count)
{
    // In the system's digits, as the picker numbers its tiles.
    return plural("%Ln tile(s) hold(s) this picture.", count);
}

QString noDuplicates()
{
    return tr("No tile repeats another.");
}

QString deleteTilesStep()
{
    // Short step names, suited to the step argument of undoItem and redoItem.
    return tr("Delete Tiles");
}

QString fillTilesStep()
{
    return tr("Fill Tiles");
}

QString flipSelectionStep()
{
    return tr("Flip Selection");
}

QString moveTilesStep()
{
    return tr("Move Tiles");
}

QString copyTilesStep()
{
    return tr("Copy Tiles");
}

QString swapTilesStep()
{
    return tr("Swap Tiles");
}

QString pasteTilesStep()
{
    return tr("Paste Tiles");
}

QString cutTilesStep()
{
    return tr("Cut Tiles");
}

QString pastedColorsApproximated(std::int64_t pixels)
{
    // The count both chooses the form and fills %n; there is no %1 here.
    return plural("%n pixel(s) of the pasted picture had none of the four display colours; each took the nearest "
                  "one.",
                  pixels);
}

QString screenPictureUnreadable(const QString& name, const QString& why)
{
    return tr("The picture \"%1\" cannot be imported: %2").arg(name, why);
}

QString screenNotOneScreen(const QString& name, int width, int height)
{
    // name fills %1 first, then width and height fill %2 and %3 through separate integer arg
    // calls.
    return tr("The picture \"%1\" is %2x%3 pixels; a screen is 256x240. Nothing was changed.")
        .arg(name)
        .arg(width)
        .arg(height);
}

QString screenMasterUnreadable(const QString& name, const QString& why)
{
    return tr("The master palette \"%1\" cannot be read: %2").arg(name, why);
}

QString screenRefused(const Status& status)
{
    // Turns a number into decimal text, so the multi-string arg overload can fill several markers
    // in one pass.
    const auto n = [&status](std::size_t i) { return QString::number(status.numbers[i]); };
    // A code not listed falls through to the general sentence at the end.
    switch (status.code) {
    case Status::Code::ScreenTooManyTiles:
        // n(0) is the number of tiles the picture needs.
        return tr("The picture needs %1 tiles, but a pattern table holds 256.").arg(n(0));
    case Status::Code::ScreenTooManyColourSets:
        return tr("Its areas need %1 sets of colours (%2 colours besides the backdrop), but the NES "
                  "has four sets of three; use the background sets as they are to have them "
                  "approximated.")
            .arg(n(0), n(1));
    case Status::Code::ScreenAreaTooManyColours:
        return tr("The area at %1,%2 has %3 colours besides the backdrop, but a set holds three; use "
                  "the background sets as they are to have them approximated.")
            .arg(n(0), n(1), n(2));
    default: return tr("The picture cannot be made into a screen.");
    }
}

QString screenNotPlaced(const Status& status)
{
    const auto n = [&status](std::size_t i) { return QString::number(status.numbers[i]); };
    // Unlike screenRefused, a code not listed here yields an empty string.
    switch (status.code) {
    case Status::Code::ScreenNotOne: return tr("The picture is not one whole screen.");
    case Status::Code::PatternTableOutsideBank:
        // The numbers are swapped: %1 takes numbers[1], the file's tile count, and %2 takes
        // numbers[0].
        return tr("The file has %1 tiles, so no pattern table starts after tile %2.").arg(n(1), n(0));
    case Status::Code::TooFewTargetTiles:
        return tr("The screen needs %1 tiles, but only %2 are selected.").arg(n(0), n(1));
    case Status::Code::TargetTilesApart:
        // Here too %1 takes numbers[1] and %2 numbers[0].
        return tr("The selected tiles %1 and %2 lie in different pattern tables; a nametable shows "
                  "the tiles of one.")
            .arg(n(1), n(0));
    case Status::Code::TargetTileOutsideBank: return tr("Tile %1 is past the file's %2 tiles.").arg(n(0), n(1));
    case Status::Code::NoRoomForScreen:
        return tr("The screen needs %1 new tiles, but its pattern table has only %2 blank tiles; "
                  "select the tiles to use in the picker.")
            .arg(n(0), n(1));
    default: return {};
    }
}

QString screenPreview(std::int64_t changedPixels, std::int32_t tiles)
{
    // Zero changed pixels give the fixed sentence; any other count uses the plural form, e.g. 5
    // pixels and 960 tiles give the marked-pixels sentence, a space, then the tile count.
    const QString drawn = changedPixels == 0
                              ? tr("Every pixel shows as drawn.")
                              : plural("%n pixel(s) (marked) show(s) another colour than drawn.", changedPixels);
    return drawn + QLatin1Char(' ') + plural("The screen has %n tile(s).", tiles);
}

QString importScreenStep()
{
    return tr("Import Screen");
}

QString screenArrangementName(const QString& pictureName)
{
    // Returns the picture's name unchanged.
    return pictureName;
}

// --- the main window's captions -------------------------------------------------------

QString windowTitle(const QString& name, bool readOnly)
{
    // With no name the title is the program's bare name, without the [*] marker that Qt replaces
    // by its modified indicator.
    if (name.isEmpty())
        return QStringLiteral("Pixelwren");
    return (readOnly ? tr("%1 (read-only)[*] \u2014 Pixelwren") : tr("%1[*] \u2014 Pixelwren")).arg(name);
}

QString boxCaption(const QString& place, std::int32_t tile, NumberStyle style, bool uncommitted)
{
    QString caption = place + QLatin1Char(':');
    // Tile 0 leaves only "place:"; any other tile adds its number, after " #" in decimal style and
    // after a plain space otherwise.
    if (tile != 0) {
        const QString number = QString::fromStdString(FormatTileNumber(tile, style));
        caption += (style == NumberStyle::Decimal ? QStringLiteral(" #") : QStringLiteral(" ")) + number;
    }
    // A trailing asterisk marks a box whose pixels are not committed.
    return uncommitted ? caption + QLatin1Char('*') : caption;
}

QString undoItem(bool available, const QString& step)
{
    // The & marks the menu mnemonic; with no step available the item reads only "&Undo".
    return available ? tr("&Undo %1").arg(step) : tr("&Undo");
}

QString redoItem(bool available, const QString& step)
{
    return available ? tr("&Redo %1").arg(step) : tr("&Redo");
}

} // namespace pw::messages
