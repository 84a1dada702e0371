#pragma once

#include "status.h"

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

/// The patch that turns original into modified.
Result<std::vector<std::uint8_t>> CreatePatch(PatchFormat format, Bytes original, Bytes modified,
                                              const PatchOptions& options = {});

/// The file patch (IPS or BPS, from its first bytes) makes of source.
Result<std::vector<std::uint8_t>> ApplyPatch(Bytes patch, Bytes source, const PatchOptions& options = {});

/// The IPS and BPS halves, for tests and benchmarks; they work on whole files
/// (no header skipping).
Result<std::vector<std::uint8_t>> CreateIps(Bytes original, Bytes modified);
Result<std::vector<std::uint8_t>> ApplyIps(Bytes patch, Bytes source, const PatchOptions& options = {});
Result<std::vector<std::uint8_t>> CreateBps(Bytes original, Bytes modified);
Result<std::vector<std::uint8_t>> ApplyBps(Bytes patch, Bytes source, const PatchOptions& options = {});

} // namespace pw
