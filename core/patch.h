#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pw {

/// The two patch formats ROM hacks are shared in.
enum class PatchFormat { Ips, Bps };

/// IPS offsets and the truncation length are 3 bytes: no file past 16 MiB.
inline constexpr std::uint64_t kIpsMaxFileBytes = 0x1000000;
/// The largest file a patch may make: a BPS patch of a few bytes can claim any
/// length, so applying one never allocates past this.
inline constexpr std::uint64_t kMaxPatchTarget = std::uint64_t(1) << 30;
/// The iNES header that "leave the header out" skips.
inline constexpr std::size_t kPatchHeaderBytes = 16;

using Bytes = std::span<const std::uint8_t>;

/// The CRC-32 of data (the zlib and BPS one), continuing from crc.
std::uint32_t Crc32(Bytes data, std::uint32_t crc = 0);

/// Whether data starts with an iNES header.
bool HasInesHeader(Bytes data);

/// The format a patch file's first bytes name; nullopt when neither.
std::optional<PatchFormat> DetectPatchFormat(Bytes patch);
/// The format a file name's extension names (".ips", ".bps", any case).
std::optional<PatchFormat> PatchFormatOfName(std::string_view name);

/// What making or applying a patch came to: a code and its values, which the
/// caller turns into words.
struct PatchResult {
    enum class Kind {
        Done,
        /// A file is over 16 MiB (size): only BPS can describe it.
        TooLargeForIps,
        /// The patch starts with neither "PATCH" nor "BPS1".
        NotAPatch,
        /// The patch ends inside a record (offset: where the record starts).
        Truncated,
        /// Bytes follow the IPS end mark that are not a 3-byte length (offset).
        TrailingData,
        /// A BPS action reads or writes outside the files (offset of the action).
        RecordPastEnd,
        /// The patch's own CRC does not match its bytes (damaged in transit).
        PatchCrcMismatch,
        /// The file to patch is not the one the BPS patch was made from.
        SourceCrcMismatch,
        /// The result is not what the patch was made to give.
        TargetCrcMismatch,
        /// The patch would make a file larger than kMaxPatchTarget (size).
        TargetTooLarge,
    };
    Kind kind = Kind::Done;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    /// For CRC mismatches: the CRC the patch names and the one of the data.
    std::uint32_t expected = 0;
    std::uint32_t actual = 0;

    bool ok() const { return kind == Kind::Done; }
    /// Whether the patch itself is broken, as opposed to meant for another file.
    bool damaged() const { return !ok() && kind != Kind::SourceCrcMismatch && kind != Kind::TooLargeForIps; }
};

/// How to make or apply a patch.
struct PatchOptions {
    /// Leave the iNES header out: the patch describes the bytes after it, so it
    /// applies to headered and headerless copies alike.
    bool skipHeader = false;
    /// Apply a BPS patch to a file whose CRC is not the one it names (the user
    /// agreed); its result is then not checked either.
    bool ignoreSourceCrc = false;
    std::uint64_t maxTarget = kMaxPatchTarget;
};

/// Makes a patch that turns original into modified.
PatchResult CreatePatch(PatchFormat format, Bytes original, Bytes modified, std::vector<std::uint8_t>& patch,
                        const PatchOptions& options = {});

/// Applies patch (IPS or BPS, from its first bytes) to source into target. On
/// failure target is left empty.
PatchResult ApplyPatch(Bytes patch, Bytes source, std::vector<std::uint8_t>& target, const PatchOptions& options = {});

/// The IPS and BPS halves, for tests and benchmarks; they work on whole files
/// (no header skipping).
PatchResult CreateIps(Bytes original, Bytes modified, std::vector<std::uint8_t>& patch);
PatchResult ApplyIps(Bytes patch, Bytes source, std::vector<std::uint8_t>& target, const PatchOptions& options = {});
PatchResult CreateBps(Bytes original, Bytes modified, std::vector<std::uint8_t>& patch);
PatchResult ApplyBps(Bytes patch, Bytes source, std::vector<std::uint8_t>& target, const PatchOptions& options = {});

} // namespace pw
