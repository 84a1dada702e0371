/*
 * Turns a Status into the words the user reads. problem() asks each topic's wording in a fixed
 * order (stream, opening, ranges, palettes, files, clipboard, saving, project file) and returns
 * the first that is not empty; each gives an empty string for codes outside its topic. Every text
 * is translated under the "Problems" context, with counted sentences given their plural forms.
 * pasteProblem() and imageWriteProblem() adapt problem() for callers that need whole sentences,
 * and fileReason() and notReplacedReason() are also used inside the file and save wordings.
 */
#include "problems.h"

#include "fileaccess.h"
#include "filestream.h"
#include "layout.h"
#include "nespalette.h"
#include "numbers.h"
#include "translations.h"

#include <QCoreApplication>

namespace pw::messages {

namespace {

using Code = Status::Code;

// Uses the "Problems" context, so every text here is looked up in one place of the translation.
QString tr(const char* sentence)
{
    return QCoreApplication::translate("Problems", sentence);
}

// One source text for every count; the installed English translation holds
// its singular and plural.
QString plural(const char* sentence, std::int64_t n)
{
    return translateCount("Problems", sentence, n);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QString number(std::int64_t n)
{
    return QString::number(n);
}

// Counts are kept as their bits: a need beyond reach is the largest there is.
QString count(std::int64_t n)
{
    return text(FormatCount(static_cast<std::uint64_t>(n)));
}

QString offset(std::int64_t n)
{
    return text(FormatOffset(n));
}

QString tileName(std::int64_t tile)
{
    // The tile number is narrowed to 32 bits before TileName names it.
    return text(TileName(std::int32_t(tile)));
}

QString tiles(std::int64_t n)
{
    return plural("%n tile(s)", n);
}

// A step that failed for the system's reason.
QString because(const QString& step, const Status& status)
{
    // Gives "step: system reason", for example "could not read: " followed by the system's own
    // text.
    return step + QStringLiteral(": ") + text(status.reason);
}

QString streamProblem(const Status& s)
{
    switch (s.code) {
    // numbers[0] is the byte that could not be reached, shown as a plain number rather than
    // through offset().
    case Code::SeekFailed: return because(tr("could not move to byte %1").arg(s.numbers[0]), s);
    case Code::ReadFailed: return because(tr("could not read"), s);
    case Code::LengthUnknown: return because(tr("could not tell the file's length"), s);
    case Code::RewindFailed: return because(tr("could not move to the start"), s);
    case Code::HeaderNotWritten: return because(tr("could not write the file's header"), s);
    case Code::TilesNotWritten: return because(tr("could not write the tiles"), s);
    case Code::TailNotWritten: return because(tr("could not write the data after the tiles"), s);
    default: return {};
    }
}

QString openProblem(const Status& s)
{
    const auto& n = s.numbers;
    switch (s.code) {
    case Code::FileEmpty: return tr("the file is empty");
    case Code::FileTooLargeToOpen:
        return tr("it holds %1 bytes, more than any NES ROM or CHR file (Pixelwren opens %2 bytes at most)")
            .arg(count(n[0]), count(n[1]));
    case Code::TooManyTiles:
        return tr("it holds more than %1 tiles (16 MiB of tile data), more than any NES ROM or CHR file")
            .arg(count(n[0]));
    case Code::OutOfMemory: return tr("there is not enough memory to hold its %1 bytes").arg(count(n[0]));
    case Code::NotRecognised:
        // A file of zero bytes gets the short sentence; any other length takes the plural sentence
        // about banks.
        if (n[0] == 0)
            return tr("it is empty");
        return plural("%1 byte(s) is not a whole number of 8 KiB banks, and there is no NES header", n[0])
            .arg(count(n[0]));
    case Code::CutShort: {
        const auto needed = static_cast<std::uint64_t>(n[0]);
        // A need equal to kSizeBeyondReach is shown as "more than" that count, since the real need
        // could not be held.
        const QString neededText = needed == kSizeBeyondReach ? tr("more than %1").arg(count(n[0])) : count(n[0]);
        return tr("it is cut short: its NES 2.0 header needs %1 bytes, but the file has %2 bytes")
            .arg(neededText, count(n[1]));
    }
    default: return {};
    }
}

QString rangeProblem(const Status& s)
{
    const auto& n = s.numbers;
    switch (s.code) {
    case Code::NoSuchByte: return tr("There is no byte %1 in this file.").arg(offset(n[0]));
    case Code::NoWholeTileAt:
        return tr("No whole tile starts at %1: the file ends at %2.").arg(offset(n[0]), offset(n[1]));
    case Code::SheetEmpty: return tr("The image is empty (%1x%2 pixels).").arg(number(n[0]), number(n[1]));
    case Code::SheetNotWholeTiles:
        return tr("The image is %1x%2 pixels; its width and height must be multiples of 8 to hold whole "
                  "tiles.")
            .arg(number(n[0]), number(n[1]));
    case Code::SheetNotWholePairs:
        return tr("The image is %1 pixels high; in 8x16 order its height must be a multiple of 16 to hold "
                  "whole tile pairs.")
            .arg(number(n[0]));
    // numbers[1], the file's tile count, chooses the plural; numbers[0] is the tile asked for.
    case Code::NoSuchTile: return plural("There is no tile %1: the file has %n tile(s).", n[1]).arg(tileName(n[0]));
    case Code::RunsOverlap:
        // numbers[2] is the length of both runs, so one count fills both %n.
        return plural("The %n tile(s) from tile %1 and the %n tile(s) from tile %2 overlap, so they cannot be "
                      "swapped.",
                      n[2])
            .arg(tileName(n[0]), tileName(n[1]));
    // A sentence takes one count: the file's own tiles are a phrase of their own.
    case Code::ExportPastEnd:
        // numbers[0] is the count of tiles exported, numbers[1] the first tile and numbers[2] the
        // file's own tile count.
        return plural("%n tile(s) from tile %1 would run past the end: the file has %2.", n[0])
            .arg(tileName(n[1]), tiles(n[2]));
    // numbers[0] is the count the image holds and numbers[1] the count asked for.
    case Code::ImageHoldsFewer: return plural("The image holds %n tile(s), not %1.", n[0]).arg(number(n[1]));
    case Code::ImportPastEnd:
        return plural("The image holds %n tile(s), which from tile %1 would run past the end: the file has %2.", n[0])
            .arg(tileName(n[1]), tiles(n[2]));
    case Code::ImportPastEndWithoutBlanks:
        // numbers[1] is the count that remains once the trailing blank tiles are dropped.
        return plural("The image holds %n tile(s); even without the blank ones at its end, the %1 from tile %2 "
                      "would run past the end: the file has %3.",
                      n[0])
            .arg(number(n[1]), tileName(n[2]), tiles(n[3]));
    default: return {};
    }
}

QString paletteProblem(const Status& s)
{
    const auto& n = s.numbers;
    switch (s.code) {
    case Code::MasterPaletteShort:
        return tr("A palette file holds 64 colours in %1 bytes, but this one has only %2 bytes.")
            .arg(number(kMasterPaletteBytes), number(n[0]));
    case Code::SetsFileSize:
        return tr("A palette set file has %1 bytes (or %2 for the background alone), but this one has %3 "
                  "bytes.")
            .arg(number(kSetsFileBytes), number(kBackgroundSetsFileBytes), number(n[0]));
    case Code::NotNesColour:
        // Both the offset and the byte's value go through offset(), so both are written the same
        // way.
        return tr("The byte at offset %1 is %2, which is not an NES colour ($00-$3F).").arg(offset(n[0]), offset(n[1]));
    case Code::PaletteSettingsDamaged: return tr("The palette settings are damaged at line %1.").arg(n[0]);
    default: return {};
    }
}

QString fileProblem(const Status& s)
{
    const auto& n = s.numbers;
    // The system's reason is converted once for the cases below that show it.
    QString reason = text(s.reason);
    switch (s.code) {
    // fileReason() may name what the path holds in place of a system reason.
    case Code::FileNotOpened: return tr("could not open it: %1.").arg(fileReason(s));
    case Code::FileTooLarge: return tr("it is too large (%1 bytes).").arg(n[0]);
    case Code::FileNotRead: return tr("could not read it: %1.").arg(reason);
    // The reason already holds the whole clause, so it is returned as it is.
    case Code::FileNotWritten: return reason;
    case Code::FileWriteFailed: return because(tr("could not write it"), s);
    case Code::StandardOutputNotWritten: return tr("could not write to standard output: %1.").arg(reason);
    case Code::NoTilesToWrite: return tr("there are no tiles to write.");
    case Code::PngNotMade: return because(tr("could not make the PNG image"), s);
    case Code::ImageFileEmpty: return tr("the file is empty.");
    case Code::ImageTooLarge:
        return tr("the image is %1x%2 pixels, more than the %3 pixels of the most tiles a file can hold.")
            .arg(number(n[0]), number(n[1]), count(n[2]));
    case Code::NotAnImage: return tr("it is not an image in a format Pixelwren can read.");
    case Code::ImageNotRead: return tr("the image could not be read: %1.").arg(reason);
    case Code::ImageFileTooLarge:
        return tr("it holds %1 bytes, more than the %2 bytes that any image of tiles needs.")
            .arg(count(n[0]), count(n[1]));
    case Code::ImageStreamTooLarge:
        // QString::arg fills every %1, so the same count appears twice.
        return tr("it holds more than %1 bytes, more than the %1 bytes that any image of tiles needs.")
            .arg(count(n[0]));
    default: return {};
    }
}

QString clipboardProblem(const Status& s)
{
    switch (s.code) {
    case Code::ClipboardHasNoTiles: return tr("The clipboard holds no tiles and no picture to paste as tiles.");
    case Code::ClipboardImageNotWholeTiles:
        return tr("The picture on the clipboard is %1x%2 pixels; only a picture whose width and height "
                  "are multiples of 8 can be pasted as tiles.")
            .arg(number(s.numbers[0]), number(s.numbers[1]));
    default: return {};
    }
}

QString saveProblem(const Status& s)
{
    // The five codes that notReplacedReason() words share one prefix; the switch below is reached
    // only for the other codes.
    if (const QString why = notReplacedReason(s); !why.isEmpty())
        return tr("the file cannot be replaced: %1").arg(why);
    switch (s.code) {
    case Code::SaveRefused: return fileReason(s);
    case Code::SaveNotSynced: return because(tr("could not write the data to the disk"), s);
    case Code::SaveInPlaceNotOpened: return because(tr("could not write the file where it lies"), s);
    case Code::SaveNotExamined: return because(tr("could not look at the file"), s);
    case Code::SaveLengthNotSet: return because(tr("could not set the file's length"), s);
    case Code::SaveInPlaceNotFinished: return because(tr("could not finish the file"), s);
    case Code::SaveNotCreated: return because(tr("could not create the new file"), s);
    case Code::SavePermissionsNotGiven: return because(tr("could not give the new file its permissions"), s);
    case Code::SaveNotFinished: return because(tr("could not finish the new file"), s);
    case Code::SaveNotPutInPlace: return because(tr("could not put the new file in place"), s);
    case Code::SaveNotReopened: return because(tr("the tiles were saved, but the file could not be opened again"), s);
    default: return {};
    }
}

// Clauses after the project file's name.
QString projectProblem(const Status& s)
{
    // A status with fewer quoted strings gives an empty string, not an index past the end.
    const auto quoted = [&s](std::size_t i) { return i < s.quoted.size() ? text(s.quoted[i]) : QString(); };
    const QString key = quoted(0);
    const QString name = quoted(1);
    switch (s.code) {
    case Code::ProjectNotJson: return tr("it is not JSON text (line %1)").arg(s.numbers[0]);
    case Code::NotAProject: return tr("it is not a Pixelwren project");
    case Code::ProjectNewerVersion:
        return tr("it was written by a newer Pixelwren (project version %1)").arg(s.numbers[0]);
    case Code::ProjectBadValue:
        // With no arrangement name the value belongs to the project itself.
        if (name.isEmpty())
            return tr("line %1: the value of \"%2\" is missing or wrong").arg(s.numbers[0]).arg(key);
        return tr("line %1: the value of \"%2\" in the arrangement \"%3\" is missing or wrong")
            .arg(s.numbers[0])
            .arg(key, name);
    case Code::ProjectDuplicateName:
        return tr("line %1: two arrangements are named \"%2\"").arg(s.numbers[0]).arg(quoted(0));
    default: return {};
    }
}

QString notRegular(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return {};
    case FileKind::Folder: return tr("it is a folder, not a regular file");
    case FileKind::NamedPipe: return tr("it is a named pipe, not a regular file");
    case FileKind::Device: return tr("it is a device, not a regular file");
    case FileKind::Socket: return tr("it is a socket, not a regular file");
    case FileKind::Special: return tr("it is a special file, not a regular file");
    }
    // Reached only for a value outside the enum, such as a number cast from a status.
    return {};
}

} // namespace

QString fileReason(const Status& status)
{
    // A path that is no regular file was refused before the system had a say.
    if (const auto kind = static_cast<FileKind>(status.numbers[0]); kind != FileKind::Regular)
        return notRegular(kind);
    return text(status.reason);
}

QString lockReason(FileLock lock)
{
    switch (lock) {
    case FileLock::None: return {};
    case FileLock::ReadOnlyMedium: return tr("it is on a read-only medium");
    case FileLock::Immutable: return tr("it is marked as not to be changed (immutable)");
    case FileLock::InUse: return tr("a running program is using it");
    case FileLock::NoPermission: return tr("you do not have permission to change it");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString notReplacedReason(const Status& status)
{
    // These five codes are the reasons a new file could not take the old one's place; every other
    // code gives "".
    switch (status.code) {
    case Code::FolderTakesNoNewFile: return tr("the folder takes no new file");
    case Code::PermissionsNotKept: return tr("its permissions could not be given to a new file");
    case Code::OwnerNotKept: return tr("a new file could not be given its owner and group");
    case Code::AttributesNotKept: return tr("its access list or extended attributes could not be given to a new file");
    case Code::OnlyOwnerReplaces: return tr("the folder lets only the file's owner replace it");
    default: return {};
    }
}

QString problem(const Status& status)
{
    // The first topic that words the code wins, so the order decides only for a code that two
    // topics both word.
    for (const auto& words : {streamProblem, openProblem, rangeProblem, paletteProblem, fileProblem, clipboardProblem,
                              saveProblem, projectProblem})
        if (QString said = words(status); !said.isEmpty())
            return said;
    // A code no topic words gives "", which the caller can test for.
    return {};
}

QString pasteProblem(const Status& status)
{
    // The image's own failures speak in clauses about a file; here there is none to name.
    switch (status.code) {
    // These image codes speak in clauses about a file, so they are put after a sentence that names
    // the clipboard's picture.
    case Code::ImageFileEmpty:
    case Code::NotAnImage:
    case Code::ImageNotRead:
    case Code::ImageTooLarge: return tr("The picture on the clipboard could not be pasted: %1").arg(problem(status));
    // Other codes, the clipboard's own among them, are already whole sentences.
    default: return problem(status);
    }
}

QString imageWriteProblem(const Status& status)
{
    const QString said = problem(status);
    // The steps of the save itself speak in clauses; standard output has its own full stop.
    const bool saveStep = status.code == Code::FileWriteFailed
                          || (status.code >= Code::FolderTakesNoNewFile && status.code <= Code::SaveNotReopened);
    // Save steps end without a full stop ("could not write it: " plus the reason), so one is
    // added; standard output's sentence already has its own.
    return saveStep ? said + QLatin1Char('.') : said;
}

} // namespace pw::messages
