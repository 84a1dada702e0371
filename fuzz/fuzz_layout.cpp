// The input is a whole file: decide its layout as loading does, read and decode
// its tile region, then save untouched and edited banks back into it.
#include "chr.h"
#include "document.h"
#include "fuzzcheck.h"
#include "layout.h"
#include "stream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace pw;

using Bytes = std::vector<std::uint8_t>;

// A header may promise 255 PRG and 255 CHR banks: a 33 MB bank and a 6 MB file
// per input, which would cut the runs to a handful a second. Past these bounds
// only the sizes grow, so the decode and save checks stop there; the layout is
// still checked for every input.
constexpr std::int64_t kMaxCheckedRegionBytes = 2 * kChrBankBytes;
constexpr std::int64_t kMaxCheckedLocation = kInesHeaderBytes + kTrainerBytes + 2 * kPrgBankBytes;

void checkLayout(const Layout& layout, const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength)
{
    const bool ines = HasInesSignature(head, headLength);
    switch (layout.kind) {
    case Layout::Kind::NotRecognised: PW_FUZZ_CHECK(!ines && fileLength % kChrBankBytes != 0); return;
    case Layout::Kind::TooLarge: return;
    case Layout::Kind::InesNoChr: PW_FUZZ_CHECK(ines && layout.chrBytes == 0); return;
    case Layout::Kind::CutShort: PW_FUZZ_CHECK(ines && layout.header == Layout::Header::Nes2); return;
    case Layout::Kind::Raw:
        PW_FUZZ_CHECK(!ines && layout.location == 0);
        PW_FUZZ_CHECK(static_cast<std::uint64_t>(layout.total) * kTileBytes == fileLength);
        break;
    case Layout::Kind::Ines:
        PW_FUZZ_CHECK(layout.location >= kInesHeaderBytes);
        // A NES 2.0 header is only believed when the file holds all it says.
        if (layout.header == Layout::Header::Nes2)
            PW_FUZZ_CHECK(std::uint64_t(layout.location) + layout.chrBytes <= fileLength);
        break;
    }
    PW_FUZZ_CHECK(layout.total >= 0 && layout.total <= kMaxTiles);
    PW_FUZZ_CHECK(layout.status.rfind(std::to_string(layout.total) + " ", 0) == 0);
}

// The same first bytes at the head of files far too long to fuzz for real: the
// raw rule and the PRG fallback must refuse more than kMaxTiles tiles, not wrap.
void checkLongFiles(const std::uint8_t* head, std::size_t headLength)
{
    constexpr std::uint64_t limit = std::uint64_t(kMaxTiles) * kTileBytes;
    constexpr std::uint64_t longest = ~std::uint64_t(0) / kChrBankBytes * kChrBankBytes;
    for (const std::uint64_t length : {limit, limit + kChrBankBytes, longest}) {
        const Layout layout = DetectLayout(head, headLength, length);
        checkLayout(layout, head, headLength, length);
        if (!HasInesSignature(head, headLength))
            PW_FUZZ_CHECK((layout.kind == Layout::Kind::TooLarge) == (length > limit));
        const Layout prg = PrgAsTilesLayout(length);
        const std::uint64_t prgTiles = (length - kInesHeaderBytes) / kTileBytes;
        PW_FUZZ_CHECK((prg.kind == Layout::Kind::TooLarge) == (prgTiles > std::uint64_t(kMaxTiles)));
    }
}

// A cheap, stable hash of the file, so that the edits depend on the input alone.
std::uint32_t hashOf(const Bytes& bytes)
{
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

// Paints the first, the last and one other tile the way a user could, with
// values 0-3, cleared tiles included. Returns what the region must hold after
// a save: the bytes read, with the painted tiles encoded one by one.
Bytes editTiles(Document& document, Bytes region, std::uint32_t seed)
{
    const std::int32_t total = document.total();
    if (total == 0)
        return region;
    const std::int32_t tiles[] = {1, total, 1 + static_cast<std::int32_t>(seed % total)};
    for (int k = 0; k < 3; ++k) {
        const unsigned mode = (seed >> (8 + 2 * k)) & 3u;
        TilePixels pixels;
        for (int i = 0; i < kTilePixels; ++i)
            pixels[i] = mode == 0 ? 0 : mode == 1 ? 3 : static_cast<std::int32_t>((seed >> (i % 24)) + i + k) & 3;
        document.setTile(tiles[k], pixels);
        EncodeCHR(pixels.data(), region.data() + static_cast<std::size_t>(tiles[k] - 1) * kTileBytes);
    }
    return region;
}

// The file as saving must leave it: the new region over the old one, the file
// lengthened only up to the last non-zero byte past its end, nothing else touched.
Bytes expectedAfterSave(const Bytes& before, const Bytes& region, std::int64_t location)
{
    const std::int64_t regionBytes = static_cast<std::int64_t>(region.size());
    const std::int64_t inFile
        = std::clamp<std::int64_t>(static_cast<std::int64_t>(before.size()) - location, 0, regionBytes);
    std::int64_t writeLength = inFile;
    for (std::int64_t i = regionBytes; i > inFile; --i)
        if (region[static_cast<std::size_t>(i - 1)] != 0) {
            writeLength = i;
            break;
        }
    Bytes after = before;
    if (writeLength == 0)
        return after;
    after.resize(std::max<std::size_t>(after.size(), static_cast<std::size_t>(location + writeLength)), 0);
    std::copy_n(region.begin(), writeLength, after.begin() + location);
    return after;
}

// Moves the region to a start chosen from seed, anywhere in the file or just
// past it: whole tiles inside the file only, read from the saved bytes, and a
// save of edits there writes them at that start and nothing else.
void checkMovedRegion(Document& document, const Bytes& file, std::uint32_t seed)
{
    const auto size = static_cast<std::int64_t>(file.size());
    const std::int64_t start = seed % static_cast<std::uint32_t>(size + 2);
    const bool fits = size - start >= kTileBytes;
    PW_FUZZ_CHECK(bool(document.setRegion(start, kMaxTiles)) == fits);
    if (!fits)
        return;
    const std::int64_t total = std::min<std::int64_t>((size - start) / kTileBytes, kMaxTiles);
    PW_FUZZ_CHECK(document.location() == start && document.total() == total && !document.isModified());
    const TileBank& bank = document.bank();
    const Bytes region(bank.region(), bank.region() + bank.regionSize());
    PW_FUZZ_CHECK(std::equal(region.begin(), region.end(), file.begin() + start));
    const Bytes edited = editTiles(document, region, seed >> 3);
    const Bytes expected = expectedAfterSave(file, edited, start);
    PW_FUZZ_CHECK(expected.size() == file.size());
    MemoryStream whole;
    PW_FUZZ_CHECK(document.writeWhole(whole));
    PW_FUZZ_CHECK(whole.bytes() == expected);
    MemoryStream inPlace(file);
    PW_FUZZ_CHECK(document.writeRegion(inPlace));
    PW_FUZZ_CHECK(inPlace.bytes() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes original(data, data + size);
    MemoryStream file(original);

    // Only the bytes the file has, so that a read past them is caught.
    const std::size_t headLength = std::min<std::size_t>(size, kInesHeaderBytes);
    const Bytes exactHead(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(headLength));

    Layout layout = DetectLayout(exactHead.data(), headLength, size);
    checkLayout(layout, exactHead.data(), headLength, size);
    checkLongFiles(exactHead.data(), headLength);
    if (layout.kind == Layout::Kind::InesNoChr) {
        layout = PrgAsTilesLayout(size);
        PW_FUZZ_CHECK(layout.kind == Layout::Kind::Ines && layout.location == kInesHeaderBytes);
        PW_FUZZ_CHECK(std::uint64_t(layout.total) == (size > kInesHeaderBytes ? (size - kInesHeaderBytes) / 16 : 0));
        checkLayout(layout, exactHead.data(), headLength, size);
    }
    if (layout.kind != Layout::Kind::Ines && layout.kind != Layout::Kind::Raw)
        return 0;

    const std::int64_t location = layout.location;
    const std::int64_t regionBytes = std::int64_t(layout.total) * kTileBytes;
    if (regionBytes > kMaxCheckedRegionBytes || location > kMaxCheckedLocation)
        return 0;
    const std::int64_t inFile = std::clamp<std::int64_t>(std::int64_t(size) - location, 0, regionBytes);
    const auto heldBegin = original.begin() + std::min<std::int64_t>(location, std::int64_t(size));

    // Opening reads the region as the layout says, the rest as zeros.
    Document document;
    Result<Opening> opened = document.open(file);
    if (opened.value.needsPrgConfirmation)
        opened = document.open(file, true);
    // An empty file holds no tiles to edit: it is refused, not opened.
    if (size == 0) {
        PW_FUZZ_CHECK(!Opened(opened));
        return 0;
    }
    PW_FUZZ_CHECK(Opened(opened));
    PW_FUZZ_CHECK(document.total() == layout.total && document.location() == layout.location);
    const TileBank& bank = document.bank();
    const Bytes region(bank.region(), bank.region() + bank.regionSize());
    PW_FUZZ_CHECK(std::int64_t(region.size()) == regionBytes);
    PW_FUZZ_CHECK(std::equal(region.begin(), region.begin() + inFile, heldBegin));
    PW_FUZZ_CHECK(std::all_of(region.begin() + inFile, region.end(), [](std::uint8_t b) { return b == 0; }));
    PW_FUZZ_CHECK(std::all_of(bank.bytes(0), bank.bytes(0) + kTileBytes, [](std::uint8_t b) { return b == 0; }));
    PW_FUZZ_CHECK(!document.isModified() && document.fileSize() == std::int64_t(size));
    for (std::int32_t t : {std::int32_t(1), document.total()}) {
        if (!document.contains(t))
            continue;
        TilePixels decoded;
        DecodeCHR(bank.bytes(t), decoded.data());
        PW_FUZZ_CHECK(document.tile(t) == decoded);
    }

    // Saving a bank nobody touched leaves every byte and the length as they were,
    // in place and as a whole new file.
    PW_FUZZ_CHECK(document.writeRegion(file));
    PW_FUZZ_CHECK(file.bytes() == original);
    MemoryStream whole;
    PW_FUZZ_CHECK(document.writeWhole(whole));
    PW_FUZZ_CHECK(whole.bytes() == original);

    const Bytes edited = editTiles(document, region, hashOf(original));
    PW_FUZZ_CHECK(document.isModified() == (edited != region));
    const Bytes expected = expectedAfterSave(original, edited, location);
    PW_FUZZ_CHECK(document.writeRegion(file));
    PW_FUZZ_CHECK(file.bytes() == expected);
    MemoryStream wholeEdited;
    PW_FUZZ_CHECK(document.writeWhole(wholeEdited));
    PW_FUZZ_CHECK(wholeEdited.bytes() == expected);
    document.markSaved();
    PW_FUZZ_CHECK(!document.isModified() && document.fileSize() == std::int64_t(expected.size()));
    const Result<bool> unchanged = document.fileUnchanged(file);
    PW_FUZZ_CHECK(unchanged && unchanged.value);
    PW_FUZZ_CHECK(document.fileBytes() == expected);
    checkMovedRegion(document, expected, hashOf(expected));
    return 0;
}
