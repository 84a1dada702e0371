#include "chr.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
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
std::atomic<std::size_t> g_failAllocationsFrom{0};

constexpr std::size_t roundUpToLargeBlock(std::size_t bytes)
{
    return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
}

} // namespace

void SetLargeBlockAdvice(LargeBlockAdvice advice)
{
    g_largeBlockAdvice.store(advice, std::memory_order_relaxed);
}

void FailAllocationsFrom(std::size_t bytes)
{
    g_failAllocationsFrom.store(bytes, std::memory_order_relaxed);
}

void* AllocateBytes(std::size_t bytes)
{
    if (const std::size_t limit = g_failAllocationsFrom.load(std::memory_order_relaxed); limit != 0 && bytes >= limit)
        throw std::bad_alloc();
    if (bytes < kLargeBlockBytes)
        return ::operator new(bytes);
    // Aligned by hand inside a plain allocation with room to spare, not by an
    // aligned one: the C library serves an aligned request from more than it
    // takes back when the block is freed, so every large block came from
    // fresh pages that the system must clear; a plain request of the same
    // size gets the pages of the block freed before (the same file read again).
    // Where the plain allocation starts is kept just before the block.
    const std::size_t rounded = roundUpToLargeBlock(bytes);
    void* plain = ::operator new(rounded + kLargeBlockBytes + alignof(std::max_align_t));
    unsigned char* first = static_cast<unsigned char*>(plain) + sizeof(void*);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(first) % kLargeBlockBytes;
    void* block = first + (misalignment == 0 ? 0 : kLargeBlockBytes - misalignment);
    static_cast<void**>(block)[-1] = plain;
    if (LargeBlockAdvice advice = g_largeBlockAdvice.load(std::memory_order_relaxed))
        advice(block, rounded);
    return block;
}

void FreeBytes(void* block, std::size_t bytes) noexcept
{
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        ::operator delete(static_cast<void**>(block)[-1]);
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

TileBank::TileBank(const TileBank& other)
    : m_total(other.m_total), m_own(other.m_own), m_shared(other.m_shared),
      m_region(m_shared ? other.m_region : m_own.data())
{
}

TileBank::TileBank(TileBank&& other) noexcept
    : m_total(other.m_total), m_own(std::move(other.m_own)), m_shared(std::move(other.m_shared)),
      m_region(other.m_region)
{
    // A moved vector keeps its block, so the view into it stays right.
    other.m_total = 0;
    other.m_own.clear();
    other.m_region = nullptr;
}

TileBank& TileBank::operator=(const TileBank& other)
{
    if (this != &other)
        *this = TileBank(other);
    return *this;
}

TileBank& TileBank::operator=(TileBank&& other) noexcept
{
    if (this == &other)
        return *this;
    m_total = other.m_total;
    m_own = std::move(other.m_own);
    m_shared = std::move(other.m_shared);
    m_region = other.m_region;
    other.m_total = 0;
    other.m_own.clear();
    other.m_region = nullptr;
    return *this;
}

void TileBank::resize(std::int32_t total)
{
    m_total = std::max<std::int32_t>(total, 0);
    m_shared.reset();
    m_own.assign(regionSize(), 0);
    m_region = m_own.data();
}

void TileBank::share(std::shared_ptr<const ByteBuffer> bytes, std::size_t offset, std::int32_t total)
{
    m_total = std::max<std::int32_t>(total, 0);
    m_own = ByteBuffer();
    m_shared = std::move(bytes);
    m_region = m_shared->data() + offset;
}

void TileBank::detach()
{
    if (!m_shared)
        return;
    ByteBuffer own(regionSize());
    if (!own.empty())
        std::memcpy(own.data(), m_region, own.size());
    m_own = std::move(own);
    m_shared.reset();
    m_region = m_own.data();
}

std::uint8_t* TileBank::region()
{
    detach();
    return m_own.data();
}

bool TileBank::operator==(const TileBank& other) const
{
    return m_total == other.m_total
           && (m_region == other.m_region || regionSize() == 0
               || std::memcmp(m_region, other.m_region, regionSize()) == 0);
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
    EncodeCHR(pixels.data(), region() + offset(tile));
}

TileBytes TileBank::tileBytes(std::int32_t tile) const
{
    TileBytes out;
    std::memcpy(out.data(), bytes(tile), kTileBytes);
    return out;
}

void TileBank::setTileBytes(std::int32_t tile, const TileBytes& bytes)
{
    std::memcpy(region() + offset(tile), bytes.data(), kTileBytes);
}

} // namespace pw
