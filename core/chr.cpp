#include "chr.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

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

std::atomic<LargeBlockAdvice> g_largeBlockAdvice{nullptr};

constexpr std::size_t roundUpToLargeBlock(std::size_t bytes)
{
    return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
}

} // namespace

void SetLargeBlockAdvice(LargeBlockAdvice advice)
{
    g_largeBlockAdvice.store(advice, std::memory_order_relaxed);
}

void* AllocateBytes(std::size_t bytes)
{
    if (bytes < kLargeBlockBytes)
        return ::operator new(bytes);
    const std::size_t rounded = roundUpToLargeBlock(bytes);
    void* block = ::operator new(rounded, std::align_val_t(kLargeBlockBytes));
    if (LargeBlockAdvice advice = g_largeBlockAdvice.load(std::memory_order_relaxed))
        advice(block, rounded);
    return block;
}

void FreeBytes(void* block, std::size_t bytes) noexcept
{
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t(kLargeBlockBytes));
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
    m_bytes.assign(offset(m_total + 1), 0);
}

void TileBank::resizeUnfilled(std::int32_t total)
{
    m_total = std::max<std::int32_t>(total, 0);
    m_bytes.clear();
    m_bytes.resize(offset(m_total + 1));
    std::fill_n(m_bytes.begin(), kTileBytes, 0);
}

std::int32_t TileBank::at(std::int32_t tile, int x, int y) const
{
    const std::uint8_t* b = bytes(tile);
    return kBits.bit[b[y]][x] + 2 * kBits.bit[b[kTileSide + y]][x];
}

TilePixels TileBank::pixels(std::int32_t tile) const
{
    TilePixels out;
    DecodeCHR(bytes(tile), out.data());
    return out;
}

void TileBank::setPixels(std::int32_t tile, const TilePixels& pixels)
{
    EncodeCHR(pixels.data(), m_bytes.data() + offset(tile));
}

TileBytes TileBank::tileBytes(std::int32_t tile) const
{
    TileBytes out;
    std::memcpy(out.data(), bytes(tile), kTileBytes);
    return out;
}

void TileBank::setTileBytes(std::int32_t tile, const TileBytes& bytes)
{
    std::memcpy(m_bytes.data() + offset(tile), bytes.data(), kTileBytes);
}

void TileBank::decodeRegion(const std::uint8_t* region, std::size_t length)
{
    const std::size_t n = std::min(length, regionSize());
    // An empty region may come with a null pointer, which memcpy must never get.
    if (n > 0)
        std::memcpy(this->region(), region, n);
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(kTileBytes + n), m_bytes.end(), 0);
}

std::vector<std::uint8_t> TileBank::encodeRegion() const
{
    return std::vector<std::uint8_t>(region(), region() + regionSize());
}

} // namespace pw
