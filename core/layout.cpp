#include "layout.h"

#include "numbers.h"

#include "chr.h"
#include "numbers.h"

#include <cctype>

namespace pw {

namespace {

constexpr std::size_t kPrgSizeByte = 4;
constexpr std::size_t kChrSizeByte = 5;
constexpr std::size_t kFlags6Byte = 6;
constexpr std::size_t kFlags7Byte = 7;
constexpr std::size_t kSizeHighBitsByte = 9;
constexpr std::size_t kArchaicFirstByte = 12;
constexpr std::uint8_t kTrainerFlag = 0x04;
constexpr std::uint8_t kFormatBits = 0x0C;
constexpr std::uint8_t kNes2Format = 0x08;
constexpr std::uint8_t kExponentNibble = 0x0F;
constexpr std::uint64_t kMaxLocation = 0x7FFFFFFF;

std::uint8_t byteAt(const std::uint8_t* head, std::size_t headLength, std::size_t i)
{
    return i < headLength ? head[i] : 0;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > kSizeBeyondReach - b ? kSizeBeyondReach : a + b;
}

// Only the exact NES 2.0 marker selects NES 2.0: old files often carry a
// ripper's name in bytes 7-15, which must not be read as sizes.
Layout::Header headerOf(const std::uint8_t* head, std::size_t headLength)
{
    const std::uint8_t format = byteAt(head, headLength, kFlags7Byte) & kFormatBits;
    if (format == kNes2Format)
        return Layout::Header::Nes2;
    bool tailClear = true;
    for (std::size_t i = kArchaicFirstByte; i < kInesHeaderBytes; ++i)
        tailClear = tailClear && byteAt(head, headLength, i) == 0;
    return format == 0 && tailClear ? Layout::Header::Ines : Layout::Header::ArchaicInes;
}

// A NES 2.0 size: (highNibble << 8 | low) units, or, when the nibble is 0xF, low
// read as EEEEEEMM giving 2^E x (2 x MM + 1) bytes, which can exceed 64 bits.
std::uint64_t nes2Size(std::uint8_t low, std::uint8_t highNibble, std::uint64_t unitBytes)
{
    if (highNibble != kExponentNibble)
        return ((std::uint64_t(highNibble) << 8) | low) * unitBytes;
    const unsigned exponent = low >> 2;
    const std::uint64_t multiplier = (low & 0x03u) * 2 + 1;
    if (multiplier > (kSizeBeyondReach >> exponent))
        return kSizeBeyondReach;
    return multiplier << exponent;
}

std::uint64_t bytesNeeded(const Layout& layout)
{
    const std::uint64_t start = kInesHeaderBytes + (layout.trainer ? kTrainerBytes : 0);
    return saturatingAdd(saturatingAdd(start, layout.prgBytes), layout.chrBytes);
}

Layout withTotal(Layout::Kind kind, std::uint64_t location, std::uint64_t total, const char* suffix)
{
    Layout layout;
    if (total > static_cast<std::uint64_t>(kMaxTiles) || location > kMaxLocation) {
        layout.kind = Layout::Kind::TooLarge;
        return layout;
    }
    layout.kind = kind;
    layout.location = static_cast<std::int32_t>(location);
    layout.total = static_cast<std::int32_t>(total);
    layout.status = std::to_string(total) + suffix;
    return layout;
}

Layout inesLayout(const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength)
{
    Layout sizes;
    sizes.header = headerOf(head, headLength);
    sizes.trainer = (byteAt(head, headLength, kFlags6Byte) & kTrainerFlag) != 0;
    const std::uint8_t prgLow = byteAt(head, headLength, kPrgSizeByte);
    const std::uint8_t chrLow = byteAt(head, headLength, kChrSizeByte);
    if (sizes.header == Layout::Header::Nes2) {
        const std::uint8_t highBits = byteAt(head, headLength, kSizeHighBitsByte);
        sizes.prgBytes = nes2Size(prgLow, highBits & 0x0F, kPrgBankBytes);
        sizes.chrBytes = nes2Size(chrLow, highBits >> 4, kChrBankBytes);
    } else {
        sizes.prgBytes = prgLow * kPrgBankBytes;
        sizes.chrBytes = chrLow * kChrBankBytes;
    }

    Layout layout;
    // Old headers were often written by hand and load with the missing bytes as
    // zeros; a NES 2.0 header is exact, so a file shorter than it says is damaged.
    if (sizes.header == Layout::Header::Nes2 && bytesNeeded(sizes) > fileLength)
        layout.kind = Layout::Kind::CutShort;
    else if (sizes.chrBytes == 0)
        layout.kind = Layout::Kind::InesNoChr;
    else
        // A trainer sits between the header and the PRG banks; without this the
        // first tiles shown would be program code.
        layout
            = withTotal(Layout::Kind::Ines, bytesNeeded(sizes) - sizes.chrBytes, sizes.chrBytes / kTileBytes, " CHRs");
    layout.header = sizes.header;
    layout.trainer = sizes.trainer;
    layout.prgBytes = sizes.prgBytes;
    layout.chrBytes = sizes.chrBytes;
    return layout;
}

} // namespace

bool HasInesSignature(const std::uint8_t* head, std::size_t headLength)
{
    if (headLength < 4)
        return false;
    return std::toupper(head[0]) == 'N' && std::toupper(head[1]) == 'E' && std::toupper(head[2]) == 'S'
           && head[3] == 26;
}

Layout DetectLayout(const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength)
{
    if (HasInesSignature(head, headLength))
        return inesLayout(head, headLength, fileLength);
    if (fileLength % kChrBankBytes != 0)
        return Layout{};
    Layout layout = withTotal(Layout::Kind::Raw, 0, fileLength / kTileBytes, " CHRs");
    layout.chrBytes = fileLength;
    return layout;
}

Layout PrgAsTilesLayout(std::uint64_t fileLength)
{
    const std::uint64_t total = fileLength > kInesHeaderBytes ? (fileLength - kInesHeaderBytes) / 16 : 0;
    Layout layout = withTotal(Layout::Kind::Ines, kInesHeaderBytes, total, " possible CHRs");
    layout.prgTiles = layout.kind == Layout::Kind::Ines;
    return layout;
}

std::string RegionText(const Layout& layout)
{
    return layout.status + " at " + FormatOffset(layout.location);
}

Status LengthProblem(std::uint64_t fileLength)
{
    // Whole banks of nothing would be a document of no tiles: a file cut to
    // nothing by a crash or a mistake, never one to edit.
    if (fileLength == 0)
        return Status::failure(Status::Code::FileEmpty);
    if (fileLength > std::uint64_t(kMaxFileBytes))
        return Status::failure(Status::Code::FileTooLargeToOpen, {std::int64_t(fileLength), kMaxFileBytes});
    return Status::success();
}

Status LayoutProblem(const Layout& layout, std::uint64_t fileLength)
{
    const auto length = static_cast<std::int64_t>(fileLength);
    switch (layout.kind) {
    case Layout::Kind::NotRecognised: return Status::failure(Status::Code::NotRecognised, {length});
    case Layout::Kind::TooLarge: return Status::failure(Status::Code::TooManyTiles, {kMaxTiles});
    case Layout::Kind::CutShort:
        // Kept as its bits: a need beyond reach is the largest count there is.
        return Status::failure(Status::Code::CutShort, {static_cast<std::int64_t>(bytesNeeded(layout)), length});
    default: return Status::success();
    }
}

std::string HeaderName(Layout::Header header)
{
    switch (header) {
    case Layout::Header::ArchaicInes: return "archaic iNES";
    case Layout::Header::Ines: return "iNES";
    case Layout::Header::Nes2: return "NES 2.0";
    case Layout::Header::None: break;
    }
    return "raw CHR";
}

} // namespace pw
