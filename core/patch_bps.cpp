// BPS: "BPS1", the source, target and metadata lengths as variable-length
// numbers, the metadata, actions that build the target from the source, the
// patch itself and what was already written, then the CRC-32s of the source,
// the target and the patch so far (little-endian).
#include "patch.h"
#include "patchbytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace pw {

namespace {

using Code = Status::Code;

/// A failure with one number, kept as its bits.
Status failed(Code code, std::uint64_t value = 0)
{
    return Status::failure(code, {static_cast<std::int64_t>(value)});
}

/// A CRC that is not the one named: the one named, then the one found.
Status crcFailed(Code code, std::uint32_t expected, std::uint32_t actual)
{
    return Status::failure(code, {expected, actual});
}

constexpr std::size_t kMagicBytes = 4;
constexpr std::size_t kFooterBytes = 12;
constexpr unsigned kNumberBits = 7;
constexpr std::uint8_t kLastDigit = 0x80;
constexpr std::uint8_t kDigitMask = 0x7F;
/// Nine digits reach 2^63, past any length a file has, and cannot overflow.
constexpr int kMaxDigits = 9;

enum Action : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };
constexpr unsigned kActionBits = 2;

/// An unchanged stretch shorter than this costs more as its own action than
/// copied as changed bytes.
constexpr std::size_t kMinSourceRead = 3;
/// A run of one byte worth copying from the target's own last byte.
constexpr std::size_t kMinRun = 6;
/// Source blocks looked up by their bytes: a match of twice this is always found.
constexpr std::size_t kBlock = 16;
constexpr std::size_t kMinSourceCopy = kBlock;
/// Changed bytes written before the source is indexed for moved data: edits
/// in place (the usual ROM hack) never pay for the index.
constexpr std::size_t kIndexAfter = 64 * 1024;

void putNumber(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    for (;;) {
        const auto digit = std::uint8_t(value & kDigitMask);
        value >>= kNumberBits;
        if (value == 0) {
            out.push_back(digit | kLastDigit);
            return;
        }
        out.push_back(digit);
        --value;
    }
}

void putCrc(std::vector<std::uint8_t>& out, std::uint32_t crc)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(crc >> (8 * i)));
}

std::uint32_t readCrc(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t blockHash(const std::uint8_t* p)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + sizeof a, sizeof b);
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    return ((a * kMix) ^ b) * kMix;
}

/// Where in the source each aligned block lies, by its bytes; collisions keep
/// the last block, since a miss only costs a few literal bytes.
class SourceIndex {
public:
    explicit SourceIndex(Bytes source)
    {
        const std::size_t blocks = source.size() / kBlock;
        std::size_t slots = 1;
        while (slots < blocks * 2)
            slots <<= 1;
        m_shift = 64 - unsigned(std::countr_zero(slots));
        m_slots.assign(slots, 0);
        for (std::size_t k = 0; k < blocks; ++k)
            m_slots[slot(source.data() + k * kBlock)] = std::uint32_t(k + 1);
    }
    /// A source position whose block may equal the bytes at p; npos when none.
    std::size_t find(const std::uint8_t* p) const
    {
        const std::uint32_t k = m_slots[slot(p)];
        return k == 0 ? npos : std::size_t(k - 1) * kBlock;
    }
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

private:
    std::size_t slot(const std::uint8_t* p) const { return m_shift >= 64 ? 0 : blockHash(p) >> m_shift; }
    std::vector<std::uint32_t> m_slots;
    unsigned m_shift = 64;
};

class BpsWriter {
public:
    BpsWriter(Bytes source, Bytes target, std::vector<std::uint8_t>& out)
        : m_source(source), m_target(target), m_out(out)
    {
    }

    void run()
    {
        const std::size_t common = std::min(m_source.size(), m_target.size());
        while (m_at < m_target.size()) {
            if (m_at < common) {
                const std::size_t same = CommonPrefix(m_source.data() + m_at, m_target.data() + m_at, common - m_at);
                if (same >= kMinSourceRead || (same > 0 && m_at + same == m_target.size())) {
                    flushLiteral();
                    action(SourceRead, same);
                    m_at += same;
                    continue;
                }
            }
            if (tryRun() || trySourceCopy())
                continue;
            if (m_literal == 0)
                m_literalStart = m_at;
            ++m_literal;
            ++m_at;
        }
        flushLiteral();
    }

private:
    void action(Action kind, std::size_t length)
    {
        putNumber(m_out, (std::uint64_t(length) - 1) << kActionBits | kind);
    }

    void putOffset(std::int64_t delta)
    {
        putNumber(m_out, std::uint64_t(delta < 0 ? -delta : delta) << 1 | (delta < 0 ? 1u : 0u));
    }

    void flushLiteral()
    {
        if (m_literal == 0)
            return;
        action(TargetRead, m_literal);
        m_out.insert(m_out.end(), m_target.begin() + std::ptrdiff_t(m_literalStart),
                     m_target.begin() + std::ptrdiff_t(m_literalStart + m_literal));
        m_written += m_literal;
        m_literal = 0;
    }

    /// A run of one byte, copied from the byte before it (the copy overlaps
    /// itself, so one byte repeats).
    bool tryRun()
    {
        if (m_at == 0 || m_target[m_at] != m_target[m_at - 1])
            return false;
        std::size_t end = m_at + 1;
        while (end < m_target.size() && m_target[end] == m_target[m_at])
            ++end;
        if (end - m_at < kMinRun)
            return false;
        flushLiteral();
        action(TargetCopy, end - m_at);
        putOffset(std::int64_t(m_at - 1) - std::int64_t(m_targetRelative));
        m_targetRelative = end - 1;
        m_at = end;
        return true;
    }

    /// Bytes found elsewhere in the source (data moved by an insertion).
    bool trySourceCopy()
    {
        if (!m_index) {
            // A file of another length has likely had data moved within it.
            const bool moved = m_source.size() != m_target.size();
            if ((!moved && m_literal + m_written < kIndexAfter) || m_source.size() < kBlock)
                return false;
            m_index = std::make_unique<SourceIndex>(m_source);
        }
        if (m_target.size() - m_at < kBlock)
            return false;
        const std::size_t from = m_index->find(m_target.data() + m_at);
        if (from == SourceIndex::npos)
            return false;
        const std::size_t length = CommonPrefix(m_source.data() + from, m_target.data() + m_at,
                                                std::min(m_source.size() - from, m_target.size() - m_at));
        if (length < kMinSourceCopy)
            return false;
        flushLiteral();
        action(SourceCopy, length);
        putOffset(std::int64_t(from) - std::int64_t(m_sourceRelative));
        m_sourceRelative = from + length;
        m_at += length;
        return true;
    }

    Bytes m_source;
    Bytes m_target;
    std::vector<std::uint8_t>& m_out;
    std::size_t m_at = 0;
    std::size_t m_literalStart = 0;
    std::size_t m_literal = 0;
    std::size_t m_written = 0;
    std::size_t m_sourceRelative = 0;
    std::size_t m_targetRelative = 0;
    std::unique_ptr<SourceIndex> m_index;
};

/// Reads the patch's numbers and bytes, never past the footer.
class Reader {
public:
    Reader(Bytes patch, std::size_t end) : m_patch(patch), m_end(end) { }
    std::size_t at() const { return m_at; }
    bool atEnd() const { return m_at >= m_end; }
    bool skip(std::size_t n)
    {
        if (m_end - m_at < n)
            return false;
        m_at += n;
        return true;
    }
    bool number(std::uint64_t& value)
    {
        value = 0;
        std::uint64_t shift = 1;
        for (int digits = 0; digits < kMaxDigits; ++digits) {
            if (m_at >= m_end)
                return false;
            const std::uint8_t digit = m_patch[m_at++];
            value += std::uint64_t(digit & kDigitMask) * shift;
            if (digit & kLastDigit)
                return true;
            shift <<= kNumberBits;
            value += shift;
        }
        return false;
    }

private:
    Bytes m_patch;
    std::size_t m_end;
    std::size_t m_at = kMagicBytes;
};

/// Moves a relative copy position; false when it leaves [0, limit).
bool moveRelative(std::uint64_t encoded, std::size_t& position, std::size_t limit)
{
    const std::uint64_t distance = encoded >> 1;
    if (encoded & 1u) {
        if (distance > position)
            return false;
        position -= std::size_t(distance);
    } else {
        if (distance >= limit - position)
            return false;
        position += std::size_t(distance);
    }
    return position < limit;
}

/// Runs the actions into target (already sized); the result on failure.
Status runActions(Reader& in, Bytes patch, Bytes source, std::vector<std::uint8_t>& target)
{
    std::size_t out = 0;
    std::size_t sourceRelative = 0;
    std::size_t targetRelative = 0;
    while (!in.atEnd()) {
        const std::size_t start = in.at();
        std::uint64_t code = 0;
        if (!in.number(code))
            return failed(Code::PatchTruncated, start);
        const std::uint64_t length = (code >> kActionBits) + 1;
        if (length == 0 || length > target.size() - out)
            return failed(Code::PatchRecordPastEnd, start);
        const auto n = std::size_t(length);
        switch (code & 3u) {
        case SourceRead:
            if (out + n > source.size())
                return failed(Code::PatchRecordPastEnd, start);
            std::copy_n(source.begin() + std::ptrdiff_t(out), n, target.begin() + std::ptrdiff_t(out));
            break;
        case TargetRead: {
            const std::size_t from = in.at();
            if (!in.skip(n))
                return failed(Code::PatchTruncated, start);
            std::copy_n(patch.begin() + std::ptrdiff_t(from), n, target.begin() + std::ptrdiff_t(out));
            break;
        }
        case SourceCopy: {
            std::uint64_t offset = 0;
            if (!in.number(offset))
                return failed(Code::PatchTruncated, start);
            if (!moveRelative(offset, sourceRelative, source.size()) || n > source.size() - sourceRelative)
                return failed(Code::PatchRecordPastEnd, start);
            std::copy_n(source.begin() + std::ptrdiff_t(sourceRelative), n, target.begin() + std::ptrdiff_t(out));
            sourceRelative += n;
            break;
        }
        case TargetCopy: {
            std::uint64_t offset = 0;
            if (!in.number(offset))
                return failed(Code::PatchTruncated, start);
            // Only bytes already written can be copied; the copy may overlap itself.
            if (!moveRelative(offset, targetRelative, out))
                return failed(Code::PatchRecordPastEnd, start);
            for (std::size_t k = 0; k < n; ++k)
                target[out + k] = target[targetRelative + k];
            targetRelative += n;
            break;
        }
        }
        out += n;
    }
    if (out != target.size())
        return failed(Code::PatchTruncated, in.at());
    return {};
}

} // namespace

Result<std::vector<std::uint8_t>> CreateBps(Bytes original, Bytes modified)
{
    Result<std::vector<std::uint8_t>> made;
    std::vector<std::uint8_t>& patch = made.value;
    patch.assign({'B', 'P', 'S', '1'});
    putNumber(patch, original.size());
    putNumber(patch, modified.size());
    putNumber(patch, 0); // no metadata
    BpsWriter(original, modified, patch).run();
    putCrc(patch, Crc32(original));
    putCrc(patch, Crc32(modified));
    putCrc(patch, Crc32(patch));
    return made;
}

Result<std::vector<std::uint8_t>> ApplyBps(Bytes patch, Bytes source, const PatchOptions& options)
{
    if (DetectPatchFormat(patch) != PatchFormat::Bps)
        return {failed(Code::NotAPatch)};
    if (patch.size() < kMagicBytes + kFooterBytes)
        return {failed(Code::PatchTruncated, kMagicBytes)};
    const std::size_t footer = patch.size() - kFooterBytes;
    const std::uint32_t patchCrc = readCrc(&patch[footer + 8]);
    if (const std::uint32_t actual = Crc32(patch.first(footer + 8)); actual != patchCrc)
        return {crcFailed(Code::PatchCrcMismatch, patchCrc, actual)};
    Reader in(patch, footer);
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::uint64_t metadataSize = 0;
    if (!in.number(sourceSize) || !in.number(targetSize) || !in.number(metadataSize) || !in.skip(metadataSize))
        return {failed(Code::PatchTruncated, kMagicBytes)};
    const std::uint32_t sourceCrc = readCrc(&patch[footer]);
    if (!options.ignoreSourceCrc) {
        const std::uint32_t actual = Crc32(source);
        if (actual != sourceCrc || sourceSize != source.size())
            return {crcFailed(Code::PatchSourceCrcMismatch, sourceCrc, actual)};
    }
    if (targetSize > options.maxTarget)
        return {failed(Code::PatchTargetTooLarge, targetSize)};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(targetSize));
    if (Status ran = runActions(in, patch, source, out); !ran)
        return {std::move(ran)};
    const std::uint32_t targetCrc = readCrc(&patch[footer + 4]);
    if (!options.ignoreSourceCrc) {
        if (const std::uint32_t actual = Crc32(out); actual != targetCrc)
            return {crcFailed(Code::PatchTargetCrcMismatch, targetCrc, actual)};
    }
    return {Status::success(), std::move(out)};
}

} // namespace pw
