#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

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
        /// reason.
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

        // The steps of a crash-safe save; each with its reason.
        /// reason: the file's own words why it is not one to write (a folder, a device).
        SaveRefused,
        SaveNotSynced,
        SaveInPlaceNotOpened,
        SaveNotExamined,
        SaveLengthNotSet,
        SaveInPlaceNotFinished,
        /// reason: why the old file cannot be replaced.
        SaveNotReplaceable,
        SaveNotCreated,
        SavePermissionsNotGiven,
        SaveNotFinished,
        SaveNotPutInPlace,
        SaveNotReopened,
    };

    Code code = Code::Ok;
    std::array<std::int64_t, 4> numbers{};
    std::string reason;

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
