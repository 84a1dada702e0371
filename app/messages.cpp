/*
 * Builds the sentences the program shows and prints. The window's messages are translated QStrings
 * whose paths are shown through displayFileName with native separators. The command line's
 * messages are std::string in UTF-8, and filled puts their %1, %2 … values in byte by byte, so
 * names never pass through QString. Every sentence is looked up in the single "AppMessages"
 * translation context. plural adds singular and plural forms through translateCount. A few cli
 * functions reuse a window message by converting it to UTF-8 (problem, imageWriteProblem,
 * patchProblem).
 */
#include "messages.h"
#include "numbers.h"
#include "patchproblems.h"
#include "problems.h"

#include "fileaccess.h"
#include "filename.h"
#include "translations.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace pw::messages {

namespace {

// One fixed context, "AppMessages", holds every sentence here, so the translation file keys them
// all under it rather than by class.
QString tr(const char* sentence)
{
    return QCoreApplication::translate("AppMessages", sentence);
}

// Paths in the window's messages are shown the platform's way, with backslashes on Windows, after
// displayFileName has made them readable.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(displayFileName(path));
}

} // namespace

QString replaceExisting(const QString& path)
{
    return tr("\"%1\" already exists.\nDo you want to replace it?").arg(native(path));
}

QString recentFileGone(const QString& path)
{
    return tr("The file \"%1\" is no longer there; it has been removed from Open Recent.").arg(native(path));
}

QString prefsUnreadable(const QString& path, const QString& why)
{
    return tr("The preferences file \"%1\" could not be read:\n%2\n"
              "The default settings are used for now.")
        .arg(native(path), why);
}

// why and consequence are joined by newlines in both branches; only the sentence naming the file
// depends on path.
QString prefsNotSaved(const QString& path, const QString& why, const QString& consequence)
{
    // Without a path there is no file to name: the reason says why.
    if (path.isEmpty())
        return why + QLatin1Char('\n') + consequence;
    return tr("The preferences could not be saved to \"%1\":\n%2\n%3").arg(native(path), why, consequence);
}

QString defaultSettingsUsed()
{
    return tr("The default settings are used for now.");
}

QString newKeysThisRun()
{
    return tr("The new keys apply for this run only.");
}

QString newKeysThisRunFileKept()
{
    return tr("The new keys apply for this run only; the file keeps the previous settings.");
}

QString noHomeFolder()
{
    return tr("There is no home folder to keep the preferences in (neither XDG_CONFIG_HOME nor HOME names one).");
}

QString folderNotCreated(const QString& folder)
{
    return tr("The folder \"%1\" could not be created.").arg(native(folder));
}

// Regular returns an empty string, because a regular file has nothing to refuse.
QString notRegularFile(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return {};
    case FileKind::Folder: return tr("It is a folder, not a regular file.");
    case FileKind::NamedPipe: return tr("It is a named pipe, not a regular file.");
    case FileKind::Device: return tr("It is a device, not a regular file.");
    case FileKind::Socket: return tr("It is a socket, not a regular file.");
    case FileKind::Special: return tr("It is a special file, not a regular file.");
    }
    // Reached only for a value outside the listed enumerators, which the 64-bit enum can hold; it
    // also returns empty.
    return {};
}

QString palettesUnreadable(const QString& path, const QString& why)
{
    return tr("The colors of the last run could not be read from \"%1\":\n%2\nThe default colors are used.")
        .arg(native(path), why);
}

QString palettesNotRemembered(const QString& path, const QString& why)
{
    return tr("The colors could not be remembered in \"%1\":\n%2\nThey apply for this run only.")
        .arg(native(path), why);
}

// The chained arg calls fill %1 with the key and then the lowest remaining marker, %2, with the
// colour number.
QString keyInUse(const QString& key, int color)
{
    return tr("The key \"%1\" is already used by Color %2.").arg(key).arg(color);
}

} // namespace pw::messages

namespace pw::messages::cli {

namespace {

// The command line prints UTF-8. Names go in as the bytes they are, not
// through QString, so that a file name that is not text comes out unchanged.
std::string filled(const QString& sentence, std::initializer_list<std::string_view> values)
{
    // toStdString yields UTF-8, so the translated sentence and the byte values are joined as
    // bytes.
    const std::string pattern = sentence.toStdString();
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The character after '%' minus '1' is the value's index: "%1" gives 0 and "%3" gives 2. A
        // '%' at the end, or any character before '1' (the subtraction wraps to a huge size_t),
        // gives an index that is too large, so that '%' is copied as it is. Only one digit is
        // read, so "%10" is value 0 followed by '0'. "%n" is also left alone, since 'n' - '1' is
        // no index into the values.
        const std::size_t index = i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : values.size();
        if (pattern[i] == '%' && index < values.size()) {
            // std::initializer_list has no operator[], so the value is reached through its begin
            // pointer. Example: "%1 needs %2 after it." with {"--first", "a number"} gives
            // "--first needs a number after it."
            text += values.begin()[index];
            // Skips the digit that was just consumed with the '%'.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Translates first, then fills, so a translation may move %1 and %2 about and still get the right
// values.
std::string say(const char* sentence, std::initializer_list<std::string_view> values = {})
{
    return filled(tr(sentence), values);
}

// One source text for every count; the installed English translation holds
// its singular and plural.
std::string plural(const char* sentence, std::int64_t n, std::initializer_list<std::string_view> values = {})
{
    // n chooses the singular or plural form, and values are filled in afterwards.
    // colorsApproximated passes no values and leaves %n to translateCount, while pixelsChanged and
    // the others pass the count already formatted as %1.
    return filled(translateCount("AppMessages", sentence, n), values);
}

// Uses between before every item after the first except the last, which gets beforeLast. With ", "
// and " and ": {"A","B","C"} gives "A, B and C", {"A","B"} gives "A and B", {"A"} gives "A", and
// an empty list gives "".
std::string joined(const std::vector<std::string>& items, const char* between, const char* beforeLast)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? beforeLast : between) + items[i];
    return list;
}

} // namespace

// main prints this to standard error and exits with 1 before it builds the application object.
std::string noDisplay()
{
    return say("pixelwren: no display to show the editor on (DISPLAY and WAYLAND_DISPLAY name "
               "no running display); start it from a desktop session.\n");
}

std::string optionsHeading()
{
    return say("Options (before or after the command word):\n");
}

std::string helpNotes()
{
    return say("A sheet is 16 tiles (128 pixels) wide, tiles in reading order. Tile numbers\n"
               "follow one rule everywhere: decimal counts from 1, as the picker's labels\n"
               "(--first 66), and hexadecimal after $ or 0x counts from $00, as the PPU numbers\n"
               "tiles (--first '$41' or 0x41 is the same tile 66). --count is decimal or\n"
               "hexadecimal. An export records in the PNG which tiles it holds; import then\n"
               "writes exactly those, where they came from unless --first says otherwise, and\n"
               "a sheet from another program gives every whole cell. - as OUT.png or IN.png\n"
               "is standard output or input. A file named like a command opens in the window\n"
               "as ./NAME.\n"
               "\n"
               "Exit status: 0 done, 1 the work failed, 2 the command line was wrong.\n");
}

// Not translated: the program name and number stay the same in every language.
std::string version(const std::string& number)
{
    return "pixelwren " + number + "\n";
}

std::string usageError(const std::string& why)
{
    // The reason is filled into the translated frame, which ends with the pointer to --help.
    return say("pixelwren: %1\nTry 'pixelwren --help'.\n", {why});
}

std::string workFailed(const std::string& file, const std::string& why)
{
    // Left untranslated so that the file name goes through as raw bytes. colorsApproximated,
    // pixelsChanged, writtenInPlace and the other import reports all use this frame.
    return "pixelwren: " + file + ": " + why + "\n";
}

std::string colorsApproximated(const std::string& image, std::int64_t pixels)
{
    // The sentence carries %n and no %1, so filled has nothing to replace and the count comes only
    // from plural.
    return workFailed(image, plural("%n pixel(s) had none of the four colours and took the nearest one.", pixels));
}

QString standardStream(bool output)
{
    // How an image given as "-" is named in messages; output picks standard output, otherwise
    // standard input.
    return output ? tr("standard output") : tr("standard input");
}

std::string takesNothingAfter(const std::string& option)
{
    return say("%1 takes nothing after it.", {option});
}

std::string needsNumber(const std::string& option)
{
    return say("%1 needs a number.", {option});
}

std::string notTileNumber(const std::string& option, const std::string& value)
{
    return say("%1 takes a tile number (decimal from 1, or hexadecimal from $00 after $ or 0x), not '%2'.",
               {option, value});
}

std::string notCount(const std::string& option, const std::string& value)
{
    return say("%1 takes a number of tiles from 1 (decimal, or hexadecimal after $ or 0x), not '%2'.", {option, value});
}

std::string colorsMissing()
{
    return say("--colors needs four colours.");
}

std::string notColors(const std::string& value)
{
    return say("--colors takes four colours as RRGGBB,RRGGBB,RRGGBB,RRGGBB, not '%1'.", {value});
}

std::string needsFileName(const std::string& option)
{
    return say("%1 needs the name of a file.", {option});
}

// An empty value means the option came with nothing, so the sentence drops the "not" part. The
// choices are all joined with " or ": {"ips","bps"} gives "ips or bps".
std::string notAChoice(const std::string& option, const std::string& value, const std::vector<std::string>& choices)
{
    const std::string list = joined(choices, " or ", " or ");
    if (value.empty())
        return say("%1 takes %2.", {option, list});
    return say("%1 takes %2, not '%3'.", {option, list, value});
}

std::string takesNoValue(const std::string& option)
{
    return say("%1 takes no value; give it alone to turn it on.", {option});
}

std::string unknownOption(const std::string& option)
{
    return say("'%1' is not an option.", {option});
}

std::string notOptionOfCommand(const std::string& option)
{
    return say("'%1' is not an option of this command.", {option});
}

std::string optionsNeedCommand()
{
    return say("options need a command word.");
}

std::string editorTakesOneFile()
{
    return say("the window opens one file; there are more names than that.");
}

std::string notACommand(const std::string& word)
{
    return say("'%1' is neither a command nor an existing file.", {word});
}

std::string commandIncomplete(const std::string& word, const std::vector<std::string>& next)
{
    return say("%1 needs %2 after it.", {word, joined(next, " or ", " or ")});
}

std::string wrongArgumentCount(const std::vector<std::string>& whats, bool tooFew)
{
    // Joined for a sentence of things to give: {"A","B","C"} gives "A, B and C". tooFew picks
    // between asking for them and saying there are too many names.
    const std::string list = joined(whats, ", ", " and ");
    return tooFew ? say("give %1.", {list}) : say("give %1; there are more names than that.", {list});
}

std::string fileIsStream()
{
    return say("the ROM or CHR file must be a file, not standard input or output.");
}

std::string noChrBanks()
{
    return say("this ROM has no CHR banks; add --prg-as-tiles to read its PRG banks as tiles (they hold "
               "program data, which should not be edited, but may be where the sprites are).");
}

std::string notRecognised()
{
    return say("this is not a NES ROM or CHR file.");
}

std::string noSuchFile()
{
    return say("there is no such file.");
}

std::string cannotRead(const std::string& why)
{
    return say("it cannot be read: %1", {why});
}

std::string problem(const Status& status)
{
    return messages::problem(status).toStdString();
}

std::string imageWriteProblem(const Status& status)
{
    return messages::imageWriteProblem(status).toStdString();
}

std::string cannotOpen(const std::string& why)
{
    return say("it cannot be opened: %1.", {why});
}

std::string fileLocked()
{
    return say("this file is locked; unlock it and try again.");
}

std::string cannotOpenForWriting(const std::string& why)
{
    return say("it cannot be opened for reading and writing: %1.", {why});
}

std::string nothingWritten(const std::string& why)
{
    return say("%1 Nothing was written there.", {why});
}

std::string importNotSaved(const std::string& why)
{
    return say("the tiles could not be saved: %1. The file is as it was.", {why});
}

std::string patchProblem(const Status& status)
{
    // Converts the window's wording of the status to UTF-8 and adds a hint only for a patch too
    // large for IPS.
    std::string text = messages::patchProblem(status).toStdString();
    // A build can choose the format with one more word.
    if (status.code == Status::Code::PatchTooLargeForIps)
        return say("%1; make a BPS patch (--format bps)", {text});
    return text;
}

std::string patchFormatUnknown(const std::string& name)
{
    return say("'%1' ends in neither .ips nor .bps; add --format ips or --format bps.", {name});
}

std::string patchNeedsOutput()
{
    return say("give the file to write the result to with --output OUT.");
}

std::string patchNotMade(const std::string& why)
{
    return say("no patch was made: %1. Nothing was written there.", {why});
}

std::string patchNotApplied(const std::string& why, bool otherFile)
{
    // otherFile adds the --ignore-crc hint; otherwise only the reason is given.
    if (otherFile)
        return say("the patch was not applied: %1. Add --ignore-crc to apply it anyway. Nothing was written.", {why});
    return say("the patch was not applied: %1. Nothing was written.", {why});
}

std::string outputIsInput(const std::string& input)
{
    return say("this is %1 itself, which would be replaced; nothing was written.", {input});
}

std::string writtenInPlace(const std::string& file, const Status& notReplaced)
{
    // Combines three layers: the reason the file was not replaced, the window's wording of it, and
    // the workFailed frame that prefixes the file name.
    return workFailed(file, say("written where it lies, not replaced by a new file: %1.",
                                {messages::notReplacedReason(notReplaced).toStdString()}));
}

std::string screenProblem(const Status& status)
{
    // Each case reads its numbers by position from status.numbers and prints them in decimal. Each
    // case reads only the positions its sentence uses.
    const auto n = [&status](std::size_t i) { return std::to_string(status.numbers[i]); };
    // Adds one to the stored number before TileName: a stored 65 is shown through TileName(66).
    const auto tile = [&status](std::size_t i) { return TileName(std::int32_t(status.numbers[i] + 1)); };
    switch (status.code) {
    case Status::Code::ScreenSideNotMultiple:
        return say("the picture is %1x%2 pixels; its width must be a multiple of 8 and its height a multiple of %3. "
                   "Nothing was written.",
                   {n(0), n(1), n(2)});
    // n(1) is the room left from the first tile number, which the sentence sets against the 256
    // tiles of a pattern table.
    case Status::Code::ScreenTooManyTiles:
        return say("the picture needs %1 tiles, but there is room for %2 from the first tile number (256 in a pattern "
                   "table). Nothing was written.",
                   {n(0), n(1)});
    case Status::Code::ScreenTooManyColourSets:
        return say("its areas need %1 sets of colours (%2 colours besides the backdrop), but the NES has four sets of "
                   "three. Nothing was written.",
                   {n(0), n(1)});
    case Status::Code::ScreenAreaTooManyColours:
        return say("the area at %1,%2 has %3 colours besides the backdrop, but a set holds three; give the sets with "
                   "--palette to have them approximated. Nothing was written.",
                   {n(0), n(1), n(2)});
    // The kept tile is named the way the user types it, while the picture's tile count is a plain
    // decimal.
    case Status::Code::ScreenKeptTileOutside:
        return say("--keep names tile %1, but the picture has %2 tiles. Nothing was written.", {tile(0), n(1)});
    case Status::Code::ScreenKeptTileTaken:
        return say("--keep puts a tile at %1, where the bank already holds another tile. Nothing was written.",
                   {tile(0)});
    case Status::Code::ScreenBankNotTiles:
        return say("the bank holds %1 bytes, not a whole number of %2-byte tiles. Nothing was written.", {n(0), n(1)});
    case Status::Code::ScreenBaseOdd:
        return say("8x16 sprites start at an even tile, not %1. Nothing was written.", {tile(0)});
    case Status::Code::ScreenSpriteTooFar:
        return say("the sprite at %1,%2 is too far from the top left corner for a metasprite's offsets (127 at "
                   "most). Nothing was written.",
                   {n(0), n(1)});
    // Any other code gives an empty string, so only the screen statuses listed above produce a
    // sentence here.
    default: return {};
    }
}

std::string notTileNumbers(const std::string& option, const std::string& value)
{
    return say("%1 takes tile numbers separated by commas (decimal from 1, or hexadecimal from $00 after $ or 0x), "
               "not '%2'.",
               {option, value});
}

std::string notNesColours(const std::string& value)
{
    return say("--palette takes 4, 8, 12 or 16 NES colour numbers in hexadecimal ($00-$3F) separated by commas, four "
               "a set and the backdrop first, not '%1'.",
               {value});
}

std::string nesColoursMissing()
{
    return say("--palette needs NES colour numbers.");
}

std::string optionRequired(const std::string& option, const std::string& value)
{
    return say("give %1 %2.", {option, value});
}

std::string optionNeedsOption(const std::string& option, const std::string& other)
{
    return say("%1 goes with %2.", {option, other});
}

std::string optionNotWithOption(const std::string& option, const std::string& other)
{
    return say("%1 does not go with %2.", {option, other});
}

std::string formatNotForCommand(const std::string& value, const std::vector<std::string>& choices)
{
    return say("--format takes %1 here, not '%2'.", {joined(choices, ", ", " or "), value});
}

std::string outputsSame(const std::string& a, const std::string& b)
{
    return say("%1 and %2 name the same file.", {a, b});
}

// Counts that may run into the millions keep their separators whatever the
// locale: a pipeline reads the same words everywhere.
std::string pixelsChanged(const std::string& image, std::int64_t pixels)
{
    // plural uses pixels to pick the form, and FormatCount fills %1 with separators that do not
    // depend on the locale.
    return workFailed(image, plural("%1 pixel(s) show(s) another colour than drawn: the nearest of its area's set.",
                                    pixels, {FormatCount(std::uint64_t(pixels))}));
}

std::string rleNoTag()
{
    return say("the nametable uses all 256 byte values, so RLE has no tag byte left; leave out --rle. Nothing was "
               "written.");
}

std::string alreadyWritten(const std::vector<std::string>& files)
{
    // Follows a sentence of its own, hence the leading blank.
    if (files.empty())
        return say(" Nothing was written.");
    // The list is joined with ", " throughout, with no " and ", so it reads as a plain list of
    // names.
    return say(" Already written: %1.", {joined(files, ", ", ", ")});
}

std::string tilesNeedsOperation()
{
    return say("give one of --copy FROM:COUNT, --swap A:B or --find-duplicates.");
}

std::string notTileRun(const std::string& option, const std::string& value, bool secondIsCount)
{
    // secondIsCount picks FROM:COUNT for --copy and A:B for --swap; both sentences give the value
    // as it was typed.
    if (secondIsCount)
        return say("%1 takes FROM:COUNT, a tile number and a number of tiles from 1 (decimal from 1, or hexadecimal "
                   "from $00 after $ or 0x), not '%2'.",
                   {option, value});
    return say("%1 takes A:B, two tile numbers (decimal from 1, or hexadecimal from $00 after $ or 0x), not '%2'.",
               {option, value});
}

std::string arrangementLine(const std::string& name, bool nametable, int width, int height)
{
    // Untranslated and tab-separated: name, kind, then cells as WIDTHxHEIGHT, for example
    // "NAME\tnametable\t32x30\n".
    return name + "\t" + (nametable ? "nametable" : "free") + "\t" + std::to_string(width) + "x"
           + std::to_string(height) + "\n";
}

std::string noArrangement(const std::string& name)
{
    return say("it has no arrangement named '%1' (pixelwren arrangement list names them).", {name});
}

std::string projectNotRead(const std::string& why)
{
    return say("the project file was not read: %1. Nothing was written.", {why});
}

std::string pictureNotArrangementSize(int width, int height, const std::string& name, int cellsWide, int cellsHigh)
{
    // The arrangement's size is turned from cells into pixels by multiplying by 8, so 32x30 cells
    // read as 256x240, the same units as the picture's width and height.
    return say("the picture is %1x%2 pixels, but the arrangement '%3' is %4x%5; nothing was written.",
               {std::to_string(width), std::to_string(height), name, std::to_string(cellsWide * 8),
                std::to_string(cellsHigh * 8)});
}

std::string setColoursApproximated(const std::string& image, std::int64_t pixels)
{
    // Same shape as pixelsChanged: the count decides the form and is filled in, formatted, as %1.
    return workFailed(image, plural("%1 pixel(s) had none of its cell's set's colours and took the nearest one.",
                                    pixels, {FormatCount(std::uint64_t(pixels))}));
}

std::string sharedTileConflicts(const std::string& image, std::int64_t pixels)
{
    // Reports the number of pixels that were overridden, where the first cell showing a shared
    // tile won over the others.
    return workFailed(image, plural("%1 pixel(s) of tiles shown in several cells differed from the first cell, whose "
                                    "pixels were kept.",
                                    pixels, {FormatCount(std::uint64_t(pixels))}));
}

} // namespace pw::messages::cli
