// IPS: "PATCH", records of a 3-byte offset, a 2-byte length and the data (or,
// with length 0, a 2-byte count and one byte to repeat), "EOF", and after it
// optionally the 3-byte length to cut the file to. Numbers are big-endian.
#include "patch.h"
#include "patchbytes.h"

#include <algorithm>

namespace pw {

namespace {

constexpr std::size_t kMagicBytes = 5;
constexpr std::uint32_t kEofMark = 0x454F46; // "EOF", so no record may start there
constexpr std::size_t kMaxRecord = 0xFFFF;
/// A run of one byte worth its own RLE record (8 bytes) inside a record, which
/// it splits in two (another 5 bytes of record head).
constexpr std::size_t kRunInside = 14;
/// The same at the end of the changes, where nothing is split.
constexpr std::size_t kRunAtEdge = 9;
/// Unchanged bytes between changes cheaper to repeat than to start a new record for.
constexpr std::size_t kJoinGap = 5;

class IpsWriter {
public:
    IpsWriter(Bytes modified, std::vector<std::uint8_t>& out) : m_modified(modified), m_out(out) { }

    void literal(std::size_t start, std::size_t length)
    {
        while (length > 0) {
            // A record at the "EOF" offset would end the patch: it starts a byte earlier.
            if (start == kEofMark) {
                --start;
                ++length;
            }
            const std::size_t n = std::min(length, kMaxRecord);
            head(start, n);
            m_out.insert(m_out.end(), m_modified.begin() + std::ptrdiff_t(start),
                         m_modified.begin() + std::ptrdiff_t(start + n));
            start += n;
            length -= n;
        }
    }

    void run(std::size_t start, std::size_t length)
    {
        const std::uint8_t value = m_modified[start];
        while (length > 0) {
            if (start == kEofMark) {
                literal(start - 1, 2);
                start += 1;
                length -= 1;
                continue;
            }
            const std::size_t n = std::min(length, kMaxRecord);
            head(start, 0);
            number(n, 2);
            m_out.push_back(value);
            start += n;
            length -= n;
        }
    }

    void number(std::size_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            m_out.push_back(std::uint8_t(value >> (8 * i)));
    }

private:
    void head(std::size_t start, std::size_t length)
    {
        number(start, 3);
        number(length, 2);
    }

    Bytes m_modified;
    std::vector<std::uint8_t>& m_out;
};

/// The length of the run of one byte at data[from], up to end.
std::size_t runLength(Bytes data, std::size_t from, std::size_t end)
{
    std::size_t i = from + 1;
    while (i < end && data[i] == data[from])
        ++i;
    return i - from;
}

/// Writes the changed bytes [start, end) as literal and RLE records.
void writeChange(IpsWriter& writer, Bytes modified, std::size_t start, std::size_t end)
{
    std::size_t literalStart = start;
    std::size_t i = start;
    while (i < end) {
        const std::size_t run = runLength(modified, i, end);
        const bool atEdge = i == literalStart || i + run == end;
        if (run >= (atEdge ? kRunAtEdge : kRunInside)) {
            writer.literal(literalStart, i - literalStart);
            writer.run(i, run);
            literalStart = i + run;
        }
        i += run;
    }
    writer.literal(literalStart, end - literalStart);
}

bool differs(Bytes original, Bytes modified, std::size_t i)
{
    return i >= original.size() || original[i] != modified[i];
}

std::uint32_t readNumber(const std::uint8_t* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

} // namespace

Result<std::vector<std::uint8_t>> CreateIps(Bytes original, Bytes modified)
{
    const std::size_t largest = std::max(original.size(), modified.size());
    if (largest > kIpsMaxFileBytes)
        return {Status::failure(Status::Code::PatchTooLargeForIps, {std::int64_t(largest)})};
    Result<std::vector<std::uint8_t>> made;
    std::vector<std::uint8_t>& patch = made.value;
    patch.assign({'P', 'A', 'T', 'C', 'H'});
    IpsWriter writer(modified, patch);
    const std::size_t common = std::min(original.size(), modified.size());
    std::size_t i = 0;
    while (i < modified.size()) {
        if (i < common)
            i += CommonPrefix(original.data() + i, modified.data() + i, common - i);
        if (i == modified.size())
            break;
        const std::size_t start = i;
        std::size_t end = i;
        // Extend over later changes that a few unchanged bytes separate.
        while (end < modified.size()) {
            while (end < modified.size() && differs(original, modified, end))
                ++end;
            std::size_t gap = end;
            while (gap < modified.size() && gap - end <= kJoinGap && !differs(original, modified, gap))
                ++gap;
            if (gap == modified.size() || gap - end > kJoinGap)
                break;
            end = gap;
        }
        writeChange(writer, modified, start, end);
        i = end;
    }
    patch.insert(patch.end(), {'E', 'O', 'F'});
    if (modified.size() < original.size())
        writer.number(modified.size(), 3);
    return made;
}

Result<std::vector<std::uint8_t>> ApplyIps(Bytes patch, Bytes source, const PatchOptions& options)
{
    using Code = Status::Code;
    if (patch.size() < kMagicBytes || DetectPatchFormat(patch) != PatchFormat::Ips)
        return {Status::failure(Code::NotAPatch)};
    std::vector<std::uint8_t> out(source.begin(), source.end());
    std::size_t at = kMagicBytes;
    for (;;) {
        const std::size_t record = at;
        if (patch.size() - at < 3)
            return {Status::failure(Code::PatchTruncated, {std::int64_t(record)})};
        const std::uint32_t offset = readNumber(&patch[at], 3);
        at += 3;
        if (offset == kEofMark)
            break;
        if (patch.size() - at < 2)
            return {Status::failure(Code::PatchTruncated, {std::int64_t(record)})};
        std::size_t length = readNumber(&patch[at], 2);
        at += 2;
        const bool rle = length == 0;
        if (rle) {
            if (patch.size() - at < 3)
                return {Status::failure(Code::PatchTruncated, {std::int64_t(record)})};
            length = readNumber(&patch[at], 2);
            at += 2;
        } else if (patch.size() - at < length) {
            return {Status::failure(Code::PatchTruncated, {std::int64_t(record)})};
        }
        // Offsets and lengths are at most 24 and 16 bits: the file stays under 17 MiB.
        if (offset + length > out.size()) {
            if (offset + length > options.maxTarget)
                return {Status::failure(Code::PatchTargetTooLarge, {std::int64_t(offset + length)})};
            out.resize(offset + length);
        }
        if (rle) {
            std::fill_n(out.begin() + offset, length, patch[at]);
            at += 1;
        } else {
            std::copy_n(patch.begin() + std::ptrdiff_t(at), length, out.begin() + offset);
            at += length;
        }
    }
    const std::size_t rest = patch.size() - at;
    if (rest == 3) {
        // The length after the end mark only ever shortens the file; one past
        // the end is damage, not a request to grow the file with zeros.
        const std::size_t length = readNumber(&patch[at], 3);
        if (length > out.size())
            return {Status::failure(Code::PatchRecordPastEnd, {std::int64_t(at)})};
        out.resize(length);
    } else if (rest != 0)
        return {Status::failure(Code::PatchTrailingData, {std::int64_t(at)})};
    return {Status::success(), std::move(out)};
}

} // namespace pw
