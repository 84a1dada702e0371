#include "messages.h"
#include "numbers.h"
#include "patchproblems.h"
#include "problems.h"

#include "fileaccess.h"
#include "filename.h"

#include <QDir>

#include <cstdio>

namespace pw::messages {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(displayFileName(path));
}

} // namespace

QString replaceExisting(const QString& path)
{
    return QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(native(path));
}

QString recentFileGone(const QString& path)
{
    return QStringLiteral("The file \"%1\" is no longer there; it has been removed from Open Recent.")
        .arg(native(path));
}

QString prefsUnreadable(const QString& path, const QString& why)
{
    return QStringLiteral("The preferences file \"%1\" could not be read:\n%2\n"
                          "The default settings are used for now.")
        .arg(native(path), why);
}

QString prefsNotSaved(const QString& path, const QString& why, const QString& consequence)
{
    // Without a path there is no file to name: the reason says why.
    if (path.isEmpty())
        return why + QLatin1Char('\n') + consequence;
    return QStringLiteral("The preferences could not be saved to \"%1\":\n%2\n%3").arg(native(path), why, consequence);
}

QString defaultSettingsUsed()
{
    return QStringLiteral("The default settings are used for now.");
}

QString newKeysThisRun()
{
    return QStringLiteral("The new keys apply for this run only.");
}

QString newKeysThisRunFileKept()
{
    return QStringLiteral("The new keys apply for this run only; the file keeps the previous settings.");
}

QString noHomeFolder()
{
    return QStringLiteral(
        "There is no home folder to keep the preferences in (neither XDG_CONFIG_HOME nor HOME names one).");
}

QString folderNotCreated(const QString& folder)
{
    return QStringLiteral("The folder \"%1\" could not be created.").arg(native(folder));
}

QString notRegularFile(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return {};
    case FileKind::Folder: return QStringLiteral("It is a folder, not a regular file.");
    case FileKind::NamedPipe: return QStringLiteral("It is a named pipe, not a regular file.");
    case FileKind::Device: return QStringLiteral("It is a device, not a regular file.");
    case FileKind::Socket: return QStringLiteral("It is a socket, not a regular file.");
    case FileKind::Special: return QStringLiteral("It is a special file, not a regular file.");
    }
    return {};
}

QString palettesUnreadable(const QString& path, const QString& why)
{
    return QStringLiteral("The colors of the last run could not be read from \"%1\":\n%2\nThe default colors are used.")
        .arg(native(path), why);
}

QString palettesNotRemembered(const QString& path, const QString& why)
{
    return QStringLiteral("The colors could not be remembered in \"%1\":\n%2\nThey apply for this run only.")
        .arg(native(path), why);
}

QString keyInUse(const QString& key, int color)
{
    return QStringLiteral("The key \"%1\" is already used by Color %2.").arg(key).arg(color);
}

} // namespace pw::messages

namespace pw::messages::cli {

std::string noDisplay()
{
    return "pixelwren: no display to show the editor on (DISPLAY and WAYLAND_DISPLAY name "
           "no running display); start it from a desktop session.\n";
}

std::string optionsHeading()
{
    return "Options (before or after the command word):\n";
}

std::string helpNotes()
{
    return "A sheet is 16 tiles (128 pixels) wide, tiles in reading order. Tile numbers\n"
           "follow one rule everywhere: decimal counts from 1, as the picker's labels\n"
           "(--first 66), and hexadecimal after $ or 0x counts from $00, as the PPU numbers\n"
           "tiles (--first '$41' or 0x41 is the same tile 66). --count is decimal or\n"
           "hexadecimal. An export records in the PNG which tiles it holds; import then\n"
           "writes exactly those, where they came from unless --first says otherwise, and\n"
           "a sheet from another program gives every whole cell. - as OUT.png or IN.png\n"
           "is standard output or input. A file named like a command opens in the window\n"
           "as ./NAME.\n"
           "\n"
           "Exit status: 0 done, 1 the work failed, 2 the command line was wrong.\n";
}

std::string version(const std::string& number)
{
    return "pixelwren " + number + "\n";
}

std::string usageError(const std::string& why)
{
    return "pixelwren: " + why + "\nTry 'pixelwren --help'.\n";
}

std::string workFailed(const std::string& file, const std::string& why)
{
    return "pixelwren: " + file + ": " + why + "\n";
}

std::string colorsApproximated(const std::string& image, std::int64_t pixels)
{
    return "pixelwren: " + image + ": " + std::to_string(pixels) + (pixels == 1 ? " pixel had" : " pixels had")
           + " none of the four colours and took the nearest one.\n";
}

QString standardStream(bool output)
{
    return output ? QStringLiteral("standard output") : QStringLiteral("standard input");
}

std::string takesNothingAfter(const std::string& option)
{
    return option + " takes nothing after it.";
}

std::string needsNumber(const std::string& option)
{
    return option + " needs a number.";
}

std::string notTileNumber(const std::string& option, const std::string& value)
{
    return option + " takes a tile number (decimal from 1, or hexadecimal from $00 after $ or 0x), not '" + value
           + "'.";
}

std::string notCount(const std::string& option, const std::string& value)
{
    return option + " takes a number of tiles from 1 (decimal, or hexadecimal after $ or 0x), not '" + value + "'.";
}

std::string colorsMissing()
{
    return "--colors needs four colours.";
}

std::string notColors(const std::string& value)
{
    return "--colors takes four colours as RRGGBB,RRGGBB,RRGGBB,RRGGBB, not '" + value + "'.";
}

std::string needsFileName(const std::string& option)
{
    return option + " needs the name of a file.";
}

std::string notAChoice(const std::string& option, const std::string& value, const std::vector<std::string>& choices)
{
    std::string list;
    for (const std::string& choice : choices)
        list += (list.empty() ? "" : " or ") + choice;
    return option + " takes " + list + (value.empty() ? std::string(".") : ", not '" + value + "'.");
}

std::string takesNoValue(const std::string& option)
{
    return option + " takes no value; give it alone to turn it on.";
}

std::string unknownOption(const std::string& option)
{
    return "'" + option + "' is not an option.";
}

std::string notOptionOfCommand(const std::string& option)
{
    return "'" + option + "' is not an option of this command.";
}

std::string optionsNeedCommand()
{
    return "options need a command word.";
}

std::string editorTakesOneFile()
{
    return "the window opens one file; there are more names than that.";
}

std::string notACommand(const std::string& word)
{
    return "'" + word + "' is neither a command nor an existing file.";
}

std::string commandIncomplete(const std::string& word, const std::vector<std::string>& next)
{
    std::string list;
    for (const std::string& choice : next)
        list += (list.empty() ? "" : " or ") + choice;
    return word + " needs " + list + " after it.";
}

std::string wrongArgumentCount(const std::vector<std::string>& whats, bool tooFew)
{
    std::string list;
    for (std::size_t i = 0; i < whats.size(); ++i)
        list += (i == 0 ? "" : i + 1 == whats.size() ? " and " : ", ") + whats[i];
    return "give " + list + (tooFew ? "." : "; there are more names than that.");
}

std::string fileIsStream()
{
    return "the ROM or CHR file must be a file, not standard input or output.";
}

std::string noChrBanks()
{
    return "this ROM has no CHR banks; add --prg-as-tiles to read its PRG banks as tiles (they hold "
           "program data, which should not be edited, but may be where the sprites are).";
}

std::string notRecognised()
{
    return "this is not a NES ROM or CHR file.";
}

std::string noSuchFile()
{
    return "there is no such file.";
}

std::string cannotRead(const std::string& why)
{
    return "it cannot be read: " + why;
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
    return "it cannot be opened: " + why + ".";
}

std::string fileLocked()
{
    return "this file is locked; unlock it and try again.";
}

std::string cannotOpenForWriting(const std::string& why)
{
    return "it cannot be opened for reading and writing: " + why + ".";
}

std::string nothingWritten(const std::string& why)
{
    return why + " Nothing was written there.";
}

std::string importNotSaved(const std::string& why)
{
    return "the tiles could not be saved: " + why + ". The file is as it was.";
}

std::string patchProblem(const Status& status)
{
    std::string text = messages::patchProblem(status).toStdString();
    // A build can choose the format with one more word.
    if (status.code == Status::Code::PatchTooLargeForIps)
        text += "; make a BPS patch (--format bps)";
    return text;
}

std::string patchFormatUnknown(const std::string& name)
{
    return "'" + name + "' ends in neither .ips nor .bps; add --format ips or --format bps.";
}

std::string patchNeedsOutput()
{
    return "give the file to write the result to with --output OUT.";
}

std::string patchNotMade(const std::string& why)
{
    return "no patch was made: " + why + ". Nothing was written there.";
}

std::string patchNotApplied(const std::string& why, bool otherFile)
{
    std::string text = "the patch was not applied: " + why + ".";
    if (otherFile)
        text += " Add --ignore-crc to apply it anyway.";
    return text + " Nothing was written.";
}

std::string outputIsInput(const std::string& input)
{
    return "this is " + input + " itself, which would be replaced; nothing was written.";
}

std::string writtenInPlace(const std::string& file, const Status& notReplaced)
{
    return "pixelwren: " + file + ": written where it lies, not replaced by a new file: "
           + messages::notReplacedReason(notReplaced).toStdString() + ".\n";
}

std::string screenProblem(const Status& status)
{
    const auto n = [&status](std::size_t i) { return std::to_string(status.numbers[i]); };
    const auto tile = [&status](std::size_t i) { return TileName(std::int32_t(status.numbers[i] + 1)); };
    switch (status.code) {
    case Status::Code::ScreenSideNotMultiple:
        return "the picture is " + n(0) + "x" + n(1)
               + " pixels; its width must be a multiple of 8 and its height a "
                 "multiple of "
               + n(2) + ". Nothing was written.";
    case Status::Code::ScreenTooManyTiles:
        return "the picture needs " + n(0) + " tiles, but there is room for " + n(1)
               + " from the first tile number (256 in a pattern table). Nothing was written.";
    case Status::Code::ScreenTooManyColourSets:
        return "its areas need " + n(0) + " sets of colours (" + n(1)
               + " colours besides the backdrop), but the NES has four sets of three. Nothing was written.";
    case Status::Code::ScreenAreaTooManyColours:
        return "the area at " + n(0) + "," + n(1) + " has " + n(2)
               + " colours besides the backdrop, but a set holds three; give the sets with --palette to have "
                 "them approximated. Nothing was written.";
    case Status::Code::ScreenKeptTileOutside:
        return "--keep names tile " + tile(0) + ", but the picture has " + n(1) + " tiles. Nothing was written.";
    case Status::Code::ScreenKeptTileTaken:
        return "--keep puts a tile at " + tile(0) + ", where the bank already holds another tile. Nothing was written.";
    case Status::Code::ScreenBankNotTiles:
        return "the bank holds " + n(0) + " bytes, not a whole number of " + n(1) + "-byte tiles. Nothing was written.";
    case Status::Code::ScreenBaseOdd:
        return "8x16 sprites start at an even tile, not " + tile(0) + ". Nothing was written.";
    case Status::Code::ScreenSpriteTooFar:
        return "the sprite at " + n(0) + "," + n(1)
               + " is too far from the top left corner for a metasprite's offsets (127 at most). Nothing was "
                 "written.";
    default: return {};
    }
}

std::string notTileNumbers(const std::string& option, const std::string& value)
{
    return option
           + " takes tile numbers separated by commas (decimal from 1, or hexadecimal from $00 after $ or "
             "0x), not '"
           + value + "'.";
}

std::string notNesColours(const std::string& value)
{
    return "--palette takes 4, 8, 12 or 16 NES colour numbers in hexadecimal ($00-$3F) separated by commas, four a "
           "set and the backdrop first, not '"
           + value + "'.";
}

std::string nesColoursMissing()
{
    return "--palette needs NES colour numbers.";
}

std::string optionRequired(const std::string& option, const std::string& value)
{
    return "give " + option + " " + value + ".";
}

std::string optionNeedsOption(const std::string& option, const std::string& other)
{
    return option + " goes with " + other + ".";
}

std::string optionNotWithOption(const std::string& option, const std::string& other)
{
    return option + " does not go with " + other + ".";
}

std::string formatNotForCommand(const std::string& value, const std::vector<std::string>& choices)
{
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    return "--format takes " + list + " here, not '" + value + "'.";
}

std::string outputsSame(const std::string& a, const std::string& b)
{
    return a + " and " + b + " name the same file.";
}

std::string pixelsChanged(const std::string& image, std::int64_t pixels)
{
    return "pixelwren: " + image + ": " + FormatCount(std::uint64_t(pixels))
           + (pixels == 1 ? " pixel shows" : " pixels show")
           + " another colour than drawn: the nearest of its area's set.\n";
}

std::string rleNoTag()
{
    return "the nametable uses all 256 byte values, so RLE has no tag byte left; leave out --rle. Nothing was "
           "written.";
}

std::string alreadyWritten(const std::vector<std::string>& files)
{
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i)
        list += (i == 0 ? "" : ", ") + files[i];
    return files.empty() ? std::string(" Nothing was written.") : " Already written: " + list + ".";
}

std::string tilesNeedsOperation()
{
    return "give one of --copy FROM:COUNT, --swap A:B or --find-duplicates.";
}

std::string notTileRun(const std::string& option, const std::string& value, bool secondIsCount)
{
    const std::string what
        = secondIsCount ? "FROM:COUNT, a tile number and a number of tiles from 1" : "A:B, two tile numbers";
    return option + " takes " + what + " (decimal from 1, or hexadecimal from $00 after $ or 0x), not '" + value + "'.";
}

std::string arrangementLine(const std::string& name, bool nametable, int width, int height)
{
    return name + "\t" + (nametable ? "nametable" : "free") + "\t" + std::to_string(width) + "x"
           + std::to_string(height) + "\n";
}

std::string noArrangement(const std::string& name)
{
    return "it has no arrangement named '" + name + "' (pixelwren arrangement list names them).";
}

std::string projectNotRead(const std::string& why)
{
    return "the project file was not read: " + why + ". Nothing was written.";
}

std::string pictureNotArrangementSize(int width, int height, const std::string& name, int cellsWide, int cellsHigh)
{
    return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, but the arrangement '"
           + name + "' is " + std::to_string(cellsWide * 8) + "x" + std::to_string(cellsHigh * 8)
           + "; nothing was written.";
}

std::string setColoursApproximated(const std::string& image, std::int64_t pixels)
{
    return "pixelwren: " + image + ": " + FormatCount(std::uint64_t(pixels))
           + (pixels == 1 ? " pixel had" : " pixels had")
           + " none of its cell's set's colours and took the nearest one.\n";
}

std::string sharedTileConflicts(const std::string& image, std::int64_t pixels)
{
    return "pixelwren: " + image + ": " + FormatCount(std::uint64_t(pixels)) + (pixels == 1 ? " pixel" : " pixels")
           + " of tiles shown in several cells differed from the first cell, whose pixels were kept.\n";
}

} // namespace pw::messages::cli
