#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pw {

/// What an operation that can fail came to: a code and the values its sentence
/// needs. Nothing here is worded: the layer that shows it composes the
/// sentence (io/problems.h), so no English of core's reaches a user unread.
struct Status {
    /// Each code lists its numbers in the order they are kept; "reason" is the
    /// system's own words for the failure.
    enum class Code {
        Ok,

        // Streams under a document.
        /// position; reason.
        SeekFailed,
        /// reason.
        ReadFailed,
        /// reason.
        LengthUnknown,
        /// reason: moving to the start of a new file.
        RewindFailed,
        /// reason: writing the bytes before the tiles.
        HeaderNotWritten,
        /// reason.
        TilesNotWritten,
        /// reason: writing the bytes after the tiles.
        TailNotWritten,

        // Opening a file.
        /// A file of no bytes.
        FileEmpty,
        /// bytes the file has, the most a file opened may have.
        FileTooLargeToOpen,
        /// the most tiles a region may hold.
        TooManyTiles,
        /// bytes the file has: the memory could not hold them.
        OutOfMemory,
        /// bytes the file has: no NES header, and no whole number of banks.
        NotRecognised,
        /// bytes the NES 2.0 header needs (kSizeBeyondReach: more than any
        /// count), bytes the file has.
        CutShort,

        // The tile region.
        /// location: before the file, or past where a region may start.
        NoSuchByte,
        /// location, file length.
        NoWholeTileAt,

        // Sheets and the tiles an import or export takes.
        /// width, height.
        SheetEmpty,
        /// width, height.
        SheetNotWholeTiles,
        /// height: 8x16 order needs whole pairs.
        SheetNotWholePairs,
        /// tile, tiles in the file.
        NoSuchTile,
        /// count, first tile, tiles in the file.
        ExportPastEnd,
        /// tiles held, count asked for.
        ImageHoldsFewer,
        /// tiles taken, first tile, tiles in the file.
        ImportPastEnd,
        /// tiles held, tiles taken without the blank ones, first tile, tiles in the file.
        ImportPastEndWithoutBlanks,

        // Palette files.
        /// bytes the file has.
        MasterPaletteShort,
        /// bytes the file has.
        SetsFileSize,
        /// offset, the byte there.
        NotNesColour,
        /// line.
        PaletteSettingsDamaged,

        // Files read and written whole.
        /// reason; or, for a path that is no regular file, what it holds (io's FileKind).
        FileNotOpened,
        /// bytes the file has.
        FileTooLarge,
        /// reason.
        FileNotRead,
        /// reason: the writer's own words, whole.
        FileNotWritten,
        /// reason: writing into the file's new copy.
        FileWriteFailed,
        /// reason.
        StandardOutputNotWritten,

        // Images.
        /// Nothing to make a sheet of.
        NoTilesToWrite,
        /// reason.
        PngNotMade,
        /// An image file with no bytes.
        ImageFileEmpty,
        /// width, height, the most pixels an image may have.
        ImageTooLarge,
        /// The bytes are no image Qt reads.
        NotAnImage,
        /// reason.
        ImageNotRead,
        /// bytes the file has, the most an image file may have.
        ImageFileTooLarge,
        /// the most an image file may have: a stream that goes on past it.
        ImageStreamTooLarge,

        // Tiles pasted from the clipboard.
        /// Neither tiles of ours nor a picture.
        ClipboardHasNoTiles,
        /// width, height: a picture that does not hold whole tiles.
        ClipboardImageNotWholeTiles,

        // Runs of tiles copied or swapped.
        /// first tile of one run, of the other, tiles in each: runs that share tiles.
        RunsOverlap,

        // Project files; the words quoted are the file's own.
        /// line: the text is not JSON there.
        ProjectNotJson,
        /// JSON, but not a Pixelwren project.
        NotAProject,
        /// the project version: written by a newer Pixelwren.
        ProjectNewerVersion,
        /// line; quoted: the key whose value is missing or wrong, the
        /// arrangement's name (none at the top level).
        ProjectBadValue,
        /// line; quoted: the name two arrangements share.
        ProjectDuplicateName,

        // Why a new file cannot take the old one's place without changing who
        // may use it. A save that may go in place does, and keeps the code to
        // tell the user why; one that may not fails with it.
        /// The folder takes no new file.
        FolderTakesNoNewFile,
        /// The old file's permissions cannot be given to a new file.
        PermissionsNotKept,
        /// The old file's owner and group cannot be given to a new file.
        OwnerNotKept,
        /// The old file's access list or extended attributes cannot be given to a new file.
        AttributesNotKept,
        /// A sticky folder lets only the file's owner replace it.
        OnlyOwnerReplaces,

        // The steps of a crash-safe save; each with its reason.
        /// reason; or, for a path that is no regular file, what it holds (io's FileKind).
        SaveRefused,
        SaveNotSynced,
        SaveInPlaceNotOpened,
        SaveNotExamined,
        SaveLengthNotSet,
        SaveInPlaceNotFinished,
        SaveNotCreated,
        SavePermissionsNotGiven,
        SaveNotFinished,
        SaveNotPutInPlace,
        SaveNotReopened,

        // The codes below are worded by the layer that shows them: patches in
        // io/patchproblems.h, the rest in the editor's and the command line's
        // messages, each for its own reader.

        // Patches made or applied. A CRC-32 is kept as its 32 bits.
        /// bytes of the larger file: only BPS describes a file past 16 MiB.
        PatchTooLargeForIps,
        /// The patch starts with neither "PATCH" nor "BPS1".
        NotAPatch,
        /// offset of the record the patch ends inside.
        PatchTruncated,
        /// offset of the bytes after the IPS end mark that are not a 3-byte length.
        PatchTrailingData,
        /// offset of the BPS action that reads or writes outside the files.
        PatchRecordPastEnd,
        /// the CRC-32 the patch was written with, the one its bytes give: damaged in transit.
        PatchCrcMismatch,
        /// the CRC-32 of the file the patch was made from, the one of the file given.
        PatchSourceCrcMismatch,
        /// the CRC-32 the patch promises, the one of the result.
        PatchTargetCrcMismatch,
        /// bytes of the file the patch would make, past what a patch may make.
        PatchTargetTooLarge,

        // Pictures made into screens or sprites.
        /// width, height, the side the cells need (8, or 16 in height for 8x16 sprites).
        ScreenSideNotMultiple,
        /// tiles needed (from the first tile number), tiles there is room for.
        ScreenTooManyTiles,
        /// sets of four colours the picture needs, colours it has besides the backdrop.
        ScreenTooManyColourSets,
        /// the area's left pixel, its top pixel, colours it has besides the backdrop.
        ScreenAreaTooManyColours,
        /// 0-based tile number kept, tiles the picture has.
        ScreenKeptTileOutside,
        /// 0-based tile number kept, which the bank already uses for another tile.
        ScreenKeptTileTaken,
        /// bytes of the bank, bytes of one cell (16, or 32 for 8x16 sprites).
        ScreenBankNotTiles,
        /// 0-based first tile number, odd where 8x16 sprites need an even one.
        ScreenBaseOdd,
        /// left pixel, top pixel of a sprite whose offset does not fit a signed byte.
        ScreenSpriteTooFar,

        // A screen laid into the open file's bank.
        /// screens the picture holds: a nametable takes exactly one.
        ScreenNotOne,
        /// the pattern base, tiles of the bank: the base is past them.
        PatternTableOutsideBank,
        /// tiles the screen needs, tiles chosen.
        TooFewTargetTiles,
        /// a chosen tile, the first chosen tile: they lie in different pattern tables.
        TargetTilesApart,
        /// a chosen tile, tiles of the bank.
        TargetTileOutsideBank,
        /// new tiles the screen needs, blank tiles its pattern table has.
        NoRoomForScreen,

        // Arrangements' pictures and nametable files.
        /// width, height of the picture, width, height of the arrangement, in pixels.
        PictureNotArrangementSize,
        /// bytes of a .nam file: neither 960 nor 1,024.
        NametableFileSize,
        /// bytes of an .atr file: not 64.
        AttributeFileSize,
        /// The arrangement to load into is not a nametable.
        NotANametable,
    };

    Code code = Code::Ok;
    std::array<std::int64_t, 4> numbers{};
    std::string reason;
    /// Words of a file's own that the sentence quotes (a key, a name), in
    /// the order the code lists them.
    std::vector<std::string> quoted;

    static Status success() { return {}; }
    static Status failure(Code code, std::initializer_list<std::int64_t> values = {}, std::string reason = {})
    {
        Status status;
        status.code = code;
        std::size_t i = 0;
        for (std::int64_t v : values)
            if (i < status.numbers.size())
                status.numbers[i++] = v;
        status.reason = std::move(reason);
        return status;
    }
    static Status failure(Code code, std::string reason) { return failure(code, {}, std::move(reason)); }

    bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }
};

/// A value, or why there is none.
template <typename T> struct Result {
    Status status;
    T value{};

    explicit operator bool() const { return status.ok(); }
};

} // namespace pw
