// The input is a small picture, the options of pixelwren screen and the bank
// --append-to reads, as a build may hand them over; the RLE reader takes the
// same bytes as a stream.
#include "buildoutput.h"
#include "fuzzcheck.h"
#include "rle.h"
#include "screen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Byte 0 holds the option flags, byte 1 the base, bytes 2 and 3 the size (and the kept pair);
// pixel bytes start here.
constexpr std::size_t kHead = 4;
constexpr int kMaxCellsWide = 8;
constexpr int kMaxCellsHigh = 4;
// The pixels are drawn only from these, which include a fully transparent and a half-transparent
// entry.
constexpr std::uint32_t kColours[] = {0xFF000000, 0xFFFFFFFF, 0xFFB53120, 0xFF0F4FB0, 0xFF6ED56E, 0xFF808080,
                                      0x00000000, 0xFF123456, 0xFFF0D060, 0xFF2040A0, 0xFFFF00FF, 0x80FFFFFF};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pw;
    // Any stream the RLE reader accepts must decode again to the same bytes after re-encoding,
    // unless encoding refuses it.
    if (const std::optional<std::vector<std::uint8_t>> unpacked = rle::decode({data, size}))
        PW_FUZZ_CHECK(rle::decode(*EncodeRle(*unpacked)) == unpacked || !EncodeRle(*unpacked));
    if (size < kHead)
        return 0;
    const std::uint8_t flags = data[0];
    ScreenOptions options;
    options.sprites = (flags & 1) != 0;
    options.tall = (flags & 2) != 0;
    // Deduplication is on unless bit 2 is set.
    options.dedupe = (flags & 4) == 0;
    options.metasprite = (flags & 8) != 0;
    if (flags & 16)
        options.sets = {0x0F, 0x00, 0x10, 0x30, 0x0F, 0x16, 0x27, 0x18};
    if (flags & 32)
        options.keep = {data[2] % 16, data[3] % 7};
    // Without bit 6 the base stays within 0-15.
    options.base = data[1] & ((flags & 64) ? 0xFF : 0x0F);
    const int wide = 1 + data[2] % kMaxCellsWide;
    const int high = 1 + data[3] % kMaxCellsHigh;
    // Bit 7 adds 3 pixels so the width is not a whole number of cells: data[2] = 1 gives 2 cells,
    // 19 pixels.
    const int width = wide * 8 + ((flags & 128) ? 3 : 0);
    const int height = high * 16;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    std::vector<std::uint32_t> argb(pixels);
    // Each pixel byte colours four pixels in a row, repeating; at most pixels/4 bytes are used, so
    // a 16x16 image takes up to 64 and any bytes left become the appended bank.
    const std::size_t painted = std::min(size - kHead, pixels / 4);
    for (std::size_t i = 0; i < pixels; ++i)
        argb[i] = painted == 0 ? kColours[0] : kColours[data[kHead + (i / 4) % painted] % std::size(kColours)];
    if (size > kHead + painted)
        options.bank = std::vector<std::uint8_t>(data + kHead + painted, data + size);

    SourceImage image;
    image.kind = SourceImage::Kind::Argb;
    image.width = width;
    image.height = height;
    image.pixels = reinterpret_cast<const std::uint8_t*>(argb.data());
    image.bytesPerLine = std::size_t(width) * sizeof(std::uint32_t);
    const Result<ScreenData> result = BuildScreen(image, options);
    if (!result)
        return 0;
    const ScreenData& out = result.value;
    // Tall sprites take two tiles, 32 bytes, per cell.
    const std::size_t cellBytes = options.sprites && options.tall ? 32 : 16;
    PW_FUZZ_CHECK(out.chr.size() % cellBytes == 0);
    // New tiles placed from the base must end within 256 unless a bank is appended.
    PW_FUZZ_CHECK(std::size_t(options.base) + out.chr.size() / 16 <= 256 || options.bank);
    if (options.sprites) {
        PW_FUZZ_CHECK(!out.metasprite.empty() && out.metasprite.back() == kMetaspriteEnd);
        // Four bytes per entry, plus the end marker.
        PW_FUZZ_CHECK(out.metasprite.size() % 4 == 1);
    } else {
        // One nametable entry per 8x8 cell; the 3 extra pixels of bit 7 round away here.
        PW_FUZZ_CHECK(out.nametable.size() == std::size_t(width / 8) * std::size_t(height / 8));
    }
    PW_FUZZ_CHECK(out.changedPixels >= 0 && std::uint64_t(out.changedPixels) <= pixels);
    return 0;
}
