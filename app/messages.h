// The words the application says to the user: message boxes about the
// preferences and recent files, and what the command line prints on errors,
// kept together so that they read alike and can be reviewed in one place.
#pragma once

#include "patch.h"
#include "status.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace pw {
enum class FileKind : std::int64_t;
}

namespace pw::messages {

// Recent files.

/// Shown when a file chosen from Open Recent is gone; it leaves the menu.
QString recentFileGone(const QString& path);
/// Asked before a chosen file is replaced that the file chooser did not see.
QString replaceExisting(const QString& path);

// Preferences and remembered colours.

/// Shown when the preferences file exists but cannot be read.
QString prefsUnreadable(const QString& path, const QString& why);
/// Shown when the preferences could not be written; consequence says what that means now.
QString prefsNotSaved(const QString& path, const QString& why, const QString& consequence);
/// The consequence of prefsNotSaved at start-up.
QString defaultSettingsUsed();
/// The consequence of prefsNotSaved after Save in Preferences when there is no file.
QString newKeysThisRun();
/// The consequence of prefsNotSaved after Save in Preferences when the old file stays.
QString newKeysThisRunFileKept();
/// Why nothing can be saved when neither XDG_CONFIG_HOME nor HOME names a folder.
QString noHomeFolder();
/// Why a settings file could not be written when its folder could not be made.
QString folderNotCreated(const QString& folder);
/// Why a settings path is refused: what is there instead of a regular file.
QString notRegularFile(FileKind kind);
/// Shown when the colours of the last run cannot be read at start-up.
QString palettesUnreadable(const QString& path, const QString& why);
/// Shown once a run when the changed colours cannot be written.
QString palettesNotRemembered(const QString& path, const QString& why);
/// Shown in Preferences when the key pressed already switches another colour.
QString keyInUse(const QString& key, int color);

} // namespace pw::messages

// What the command line prints to standard error and output, apart from the
// window's messages since it speaks of options and exit rather than dialogs.
namespace pw::messages::cli {

/// Printed when the editor is asked for but no display can show it.
std::string noDisplay();
/// The heading of the option list of --help.
std::string optionsHeading();
/// The notes and exit statuses at the end of --help.
std::string helpNotes();
/// Printed for --version.
std::string version(const std::string& number);
/// Printed when the command line was wrong.
std::string usageError(const std::string& why);
/// Printed when the work on file failed.
std::string workFailed(const std::string& file, const std::string& why);
/// Printed after an import in which some pixels had none of the four colours.
std::string colorsApproximated(const std::string& image, std::int64_t pixels);
/// How the messages name an image given as "-".
QString standardStream(bool output);
/// A usage error: a word was given after --help or --version.
std::string takesNothingAfter(const std::string& option);
/// A usage error: --first or --count without a value.
std::string needsNumber(const std::string& option);
/// Usage errors: --first with a value that is no tile number, --count with one that is no count.
std::string notTileNumber(const std::string& option, const std::string& value);
std::string notCount(const std::string& option, const std::string& value);
/// A usage error: --colors without a value.
std::string colorsMissing();
/// A usage error: --colors with a value that is no four colours.
std::string notColors(const std::string& value);
/// A usage error: an option that names a file given none.
std::string needsFileName(const std::string& option);
/// A usage error: an option of a fixed set of values given another (or none).
std::string notAChoice(const std::string& option, const std::string& value, const std::vector<std::string>& choices);
/// A usage error: a flag given a value (--8x16=no).
std::string takesNoValue(const std::string& option);
/// A usage error: no command has this option.
std::string unknownOption(const std::string& option);
/// A usage error: an option of another command.
std::string notOptionOfCommand(const std::string& option);
/// A usage error: options but no command word.
std::string optionsNeedCommand();
/// A usage error: more than one file for the editor.
std::string editorTakesOneFile();
/// A usage error: a word that is neither a command nor an existing file.
std::string notACommand(const std::string& word);
/// A usage error: the first word of a command of two words alone.
std::string commandIncomplete(const std::string& word, const std::vector<std::string>& next);
/// A usage error: too few or too many file names; whats names each one wanted.
std::string wrongArgumentCount(const std::vector<std::string>& whats, bool tooFew);
/// A usage error: the ROM or CHR file was given as "-".
std::string fileIsStream();
/// Why a ROM without CHR banks is refused without --prg-as-tiles.
std::string noChrBanks();
/// Why a file that is no NES ROM or CHR file is refused.
std::string notRecognised();
/// Why a path that names nothing is refused.
std::string noSuchFile();
/// Why a file that could be opened could not be read.
std::string cannotRead(const std::string& why);
/// What went wrong, as the window words it (messages::problem).
std::string problem(const Status& status);
/// Why an image file could not be written (messages::imageWriteProblem).
std::string imageWriteProblem(const Status& status);
/// Why a file could not be opened for reading.
std::string cannotOpen(const std::string& why);
/// Why a locked file is refused for import.
std::string fileLocked();
/// Why a file could not be opened for reading and writing.
std::string cannotOpenForWriting(const std::string& why);
/// Printed when the copy of --output failed.
std::string nothingWritten(const std::string& why);
/// Printed when an import could not be saved into the file itself.
std::string importNotSaved(const std::string& why);
/// Why a patch could not be made or applied, as a clause.
std::string patchProblem(const Status& status);
/// A usage error: the patch's name gives no format and --format is not given.
std::string patchFormatUnknown(const std::string& name);
/// A usage error: patch apply without --output.
std::string patchNeedsOutput();
/// Printed when no patch could be made.
std::string patchNotMade(const std::string& why);
/// Printed when a patch was refused; otherFile adds how to apply it anyway.
std::string patchNotApplied(const std::string& why, bool otherFile);
/// Why an output that is the same file as an input is refused.
std::string outputIsInput(const std::string& input);
/// Printed when a save went over the file where it lies instead of replacing it.
std::string writtenInPlace(const std::string& file, const Status& notReplaced);

// The screen command.

/// Why a picture gave no screen data.
std::string screenProblem(const Status& status);
/// A list of tile numbers that does not read.
std::string notTileNumbers(const std::string& option, const std::string& value);
/// NES colour numbers that do not read.
std::string notNesColours(const std::string& value);
std::string nesColoursMissing();
/// An option the command needs and was not given.
std::string optionRequired(const std::string& option, const std::string& value);
/// An option given where it means nothing.
std::string optionNeedsOption(const std::string& option, const std::string& other);
std::string optionNotWithOption(const std::string& option, const std::string& other);
/// A --format value of another command.
std::string formatNotForCommand(const std::string& value, const std::vector<std::string>& choices);
/// Two outputs that are the same file.
std::string outputsSame(const std::string& a, const std::string& b);
/// Printed when pixels show another colour than drawn.
std::string pixelsChanged(const std::string& image, std::int64_t pixels);
/// Why --rle could not compress the nametable.
std::string rleNoTag();
/// Added to a failure after some outputs were already written.
std::string alreadyWritten(const std::vector<std::string>& files);

// The tiles command.

/// tiles given none of its operations.
std::string tilesNeedsOperation();
/// A run of tiles that does not read: FROM:COUNT when secondIsCount, else A:B.
std::string notTileRun(const std::string& option, const std::string& value, bool secondIsCount);

// The arrangement command.

/// One line of arrangement list: the name, the kind and the size in cells.
std::string arrangementLine(const std::string& name, bool nametable, int width, int height);
/// Why NAME names no arrangement of FILE.
std::string noArrangement(const std::string& name);
/// Why the project file beside FILE was not read; why is its problem.
std::string projectNotRead(const std::string& why);
/// Why a picture does not fit the arrangement.
std::string pictureNotArrangementSize(int width, int height, const std::string& name, int cellsWide, int cellsHigh);
/// Printed after an import in which some pixels had none of their cell's set's colours.
std::string setColoursApproximated(const std::string& image, std::int64_t pixels);
/// Printed after an import in which cells that share a tile disagreed.
std::string sharedTileConflicts(const std::string& image, std::int64_t pixels);

} // namespace pw::messages::cli
