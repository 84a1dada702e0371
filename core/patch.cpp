/*
 * Makes and applies IPS and BPS patches: it detects the format from magic bytes or a file name,
 * optionally leaves the iNES header out, and passes the rest to the format's own routines. It also
 * provides the table-driven CRC-32 that BPS relies on. When applying with the header left out, the
 * source's header is put back in front of the patched body, so the result keeps it.
 */
#include "patch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace pw {

namespace {

// This is the reflected form of the standard CRC-32 polynomial.
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr int kCrcSlices = 8;
constexpr int kByteValues = 256;
constexpr unsigned kByteBits = 8;

/// Tables for reading eight bytes a step: the CRC of a 6 MB ROM is most of
/// the work of making its BPS patch.
using CrcTables = std::array<std::array<std::uint32_t, kByteValues>, kCrcSlices>;

// tables[0] is the usual byte-at-a-time table. Each later slice advances the previous entry by one
// more zero byte, so tables[k][i] is byte i's effect with k bytes after it. This lets eight
// lookups fold in eight bytes at once.
CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (std::uint32_t i = 0; i < kByteValues; ++i) {
        std::uint32_t crc = i;
        // Each bit is shifted out from the low end, and a set bit XORs in the polynomial, which
        // matches the reflected bit order.
        for (unsigned bit = 0; bit < kByteBits; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ kCrcPolynomial : crc >> 1;
        tables[0][i] = crc;
    }
    for (std::uint32_t i = 0; i < kByteValues; ++i)
        for (int slice = 1; slice < kCrcSlices; ++slice)
            tables[slice][i] = (tables[slice - 1][i] >> kByteBits) ^ tables[0][tables[slice - 1][i] & 0xFFu];
    return tables;
}

const CrcTables kCrc = makeCrcTables();

const std::uint8_t kInesMagic[] = {'N', 'E', 'S', 0x1A};
const std::uint8_t kIpsMagic[] = {'P', 'A', 'T', 'C', 'H'};
const std::uint8_t kBpsMagic[] = {'B', 'P', 'S', '1'};

template <std::size_t N> bool startsWith(Bytes data, const std::uint8_t (&magic)[N])
{
    // The size is checked first so that memcmp never reads past short data.
    return data.size() >= N && std::memcmp(data.data(), magic, N) == 0;
}

Bytes withoutHeader(Bytes data)
{
    return HasInesHeader(data) ? data.subspan(kPatchHeaderBytes) : data;
}

} // namespace

std::uint32_t Crc32(Bytes data, std::uint32_t crc)
{
    // Inverting on entry and exit lets a result be passed back in as crc to continue: Crc32(b,
    // Crc32(a)) is the CRC of a followed by b.
    crc = ~crc;
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    for (; n >= kCrcSlices; n -= kCrcSlices, p += kCrcSlices) {
        // The first four bytes are XORed into the running CRC, little-endian. The earliest byte
        // has seven bytes after it, so it uses table 7, and the last byte uses table 0.
        const std::uint32_t low = crc
                                  ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                                     | std::uint32_t(p[3]) << 24);
        crc = kCrc[7][low & 0xFFu] ^ kCrc[6][(low >> 8) & 0xFFu] ^ kCrc[5][(low >> 16) & 0xFFu] ^ kCrc[4][low >> 24]
              ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    // The remaining zero to seven bytes go one at a time.
    for (; n > 0; --n, ++p)
        crc = (crc >> kByteBits) ^ kCrc[0][(crc ^ *p) & 0xFFu];
    return ~crc;
}

bool HasInesHeader(Bytes data)
{
    return data.size() >= kPatchHeaderBytes && startsWith(data, kInesMagic);
}

std::optional<PatchFormat> DetectPatchFormat(Bytes patch)
{
    if (startsWith(patch, kIpsMagic))
        return PatchFormat::Ips;
    if (startsWith(patch, kBpsMagic))
        return PatchFormat::Bps;
    return std::nullopt;
}

std::optional<PatchFormat> PatchFormatOfName(std::string_view name)
{
    // The extension is taken as the last four characters, dot included; "x.IPS" gives ".ips".
    constexpr std::size_t kExtension = 4;
    if (name.size() < kExtension)
        return std::nullopt;
    std::string extension(name.substr(name.size() - kExtension));
    // Only ASCII A–Z are lowered; no locale is consulted.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    if (extension == ".ips")
        return PatchFormat::Ips;
    if (extension == ".bps")
        return PatchFormat::Bps;
    return std::nullopt;
}

Result<std::vector<std::uint8_t>> CreatePatch(PatchFormat format, Bytes original, Bytes modified,
                                              const PatchOptions& options)
{
    if (options.skipHeader) {
        // Each file loses a header only if it has one, so a headered original paired with a
        // headerless modified file trims just the original.
        original = withoutHeader(original);
        modified = withoutHeader(modified);
    }
    // Every format other than Ips goes to BPS.
    return format == PatchFormat::Ips ? CreateIps(original, modified) : CreateBps(original, modified);
}

Result<std::vector<std::uint8_t>> ApplyPatch(Bytes patch, Bytes source, const PatchOptions& options)
{
    const std::optional<PatchFormat> format = DetectPatchFormat(patch);
    if (!format)
        return {Status::failure(Status::Code::NotAPatch)};
    // The header stays as the file has it; the patch sees what follows it.
    const bool skip = options.skipHeader && HasInesHeader(source);
    const Bytes body = skip ? source.subspan(kPatchHeaderBytes) : source;
    Result<std::vector<std::uint8_t>> applied
        = *format == PatchFormat::Ips ? ApplyIps(patch, body, options) : ApplyBps(patch, body, options);
    // Failures, and patches applied to the whole file, need no header restored.
    if (!applied || !skip)
        return applied;
    std::vector<std::uint8_t> target;
    target.reserve(kPatchHeaderBytes + applied.value.size());
    // The result is the source's own header followed by the patched body.
    target.assign(source.begin(), source.begin() + kPatchHeaderBytes);
    target.insert(target.end(), applied.value.begin(), applied.value.end());
    applied.value = std::move(target);
    return applied;
}

} // namespace pw
