#include "chr.h"

#include <algorithm>
#include <cstring>

namespace pw {

namespace {

// For every byte, its eight bits spread out one per column (column 0 = bit 7),
// so that decoding a row is eight table reads instead of sixteen divisions.
struct BitTable {
    std::uint8_t bit[256][8];
    constexpr BitTable() : bit{}
    {
        for (int v = 0; v < 256; ++v)
            for (int x = 0; x < 8; ++x)
                bit[v][x] = static_cast<std::uint8_t>((v >> (7 - x)) & 1);
    }
};
constexpr BitTable kBits;

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeBlock = 2 * kHugePage;

std::size_t roundedToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

LargeBlockAdvice g_advice = nullptr;

} // namespace

void SetLargeBlockAdvice(LargeBlockAdvice advice)
{
    g_advice = advice;
}

void* AllocatePixels(std::size_t bytes)
{
    if (bytes < kHugeBlock)
        return ::operator new(bytes);
    const std::size_t size = roundedToHugePages(bytes);
    void* memory = ::operator new(size, std::align_val_t(kHugePage));
    if (g_advice)
        g_advice(memory, size);
    return memory;
}

void FreePixels(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kHugeBlock)
        ::operator delete(memory);
    else
        ::operator delete(memory, std::align_val_t(kHugePage));
}

std::array<std::int32_t, 8> Bits(std::int32_t value)
{
    // Successive division, so that values outside 0-255 behave exactly as the
    // digits of that method (callers only pass bytes, where this is the bit list).
    std::array<std::int32_t, 8> out{};
    std::int32_t rest = value;
    for (int i = 0; i < 7; ++i) {
        const std::int32_t weight = 128 >> i;
        out[i] = rest / weight;
        rest %= weight;
    }
    out[7] = rest;
    return out;
}

void DecodeCHR(const std::uint8_t* bytes, std::int32_t* out)
{
    for (int y = 0; y < kTileSide; ++y) {
        const std::uint8_t* low = kBits.bit[bytes[y]];
        const std::uint8_t* high = kBits.bit[bytes[8 + y]];
        for (int x = 0; x < kTileSide; ++x)
            out[pixelIndex(x, y)] = low[x] + 2 * high[x];
    }
}

void EncodeCHR(const std::int32_t* pixels, std::uint8_t* bytes)
{
    for (int y = 0; y < kTileSide; ++y) {
        unsigned low = 0;
        unsigned high = 0;
        for (int x = 0; x < kTileSide; ++x) {
            const unsigned v = static_cast<unsigned>(pixels[pixelIndex(x, y)]);
            low = (low << 1) | (v & 1u);
            high = (high << 1) | ((v >> 1) & 1u);
        }
        bytes[y] = static_cast<std::uint8_t>(low);
        bytes[8 + y] = static_cast<std::uint8_t>(high);
    }
}

void TileBank::resize(std::int32_t total)
{
    m_total = std::max<std::int32_t>(total, 0);
    m_pixels.assign(offset(m_total + 1), 0);
}

void TileBank::decodeRegion(const std::uint8_t* region, std::size_t length)
{
    const std::size_t whole = std::min<std::size_t>(length / kTileBytes, static_cast<std::size_t>(m_total));
    for (std::size_t i = 0; i < whole; ++i)
        DecodeCHR(region + i * kTileBytes, tile(static_cast<std::int32_t>(i + 1)));

    // A region cut short by the end of the file: the missing bytes read as 0.
    if (whole < static_cast<std::size_t>(m_total)) {
        std::uint8_t last[kTileBytes] = {};
        // An empty region may come with a null pointer, which memcpy must never get.
        if (length > whole * kTileBytes)
            std::memcpy(last, region + whole * kTileBytes, length - whole * kTileBytes);
        DecodeCHR(last, tile(static_cast<std::int32_t>(whole + 1)));
        std::fill(m_pixels.begin() + static_cast<std::ptrdiff_t>(offset(static_cast<std::int32_t>(whole + 2))),
                  m_pixels.end(), 0);
    }
}

std::vector<std::uint8_t> TileBank::encodeRegion() const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(m_total) * kTileBytes);
    for (std::int32_t t = 1; t <= m_total; ++t)
        EncodeCHR(tile(t), out.data() + static_cast<std::size_t>(t - 1) * kTileBytes);
    return out;
}

} // namespace pw
