#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace pw {

inline constexpr int kTileBytes = 16;
inline constexpr int kTileSide = 8;
inline constexpr int kTilePixels = 64;

/// Pixel values of one tile, one per integer, indexed [x * 8 + y] (column-major,
/// the same order as the bank's (tile, x, y)).
using TilePixels = std::array<std::int32_t, kTilePixels>;

constexpr int pixelIndex(int x, int y) { return x * kTileSide + y; }

/// The eight bits of a byte value, most significant first: element i is bit (7 - i).
std::array<std::int32_t, 8> Bits(std::int32_t value);

/// Decodes the 16 bytes of one tile (plane 0 rows 0-7, then plane 1 rows 0-7)
/// into 64 pixel values stored at out[x * 8 + y].
void DecodeCHR(const std::uint8_t* bytes, std::int32_t* out);

/// Encodes 64 pixel values (indexed [x * 8 + y]) into the tile's 16 bytes.
/// Only the two low bits of a value count, so any integer yields a valid tile.
void EncodeCHR(const std::int32_t* pixels, std::uint8_t* bytes);

/// Memory for the bank's pixels. The largest bank is 33 MB, written in full at
/// every load; one page fault per 4 KiB of it was half the start-up time of the
/// largest file. Blocks of 4 MiB or more are therefore aligned to 2 MiB, so that
/// the system can back them with huge pages; smaller ones are ordinary heap
/// memory.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* memory, std::size_t bytes) noexcept;

/// Told of every large pixel block before its first use, so that the platform
/// layer can ask the system for huge pages: core itself stays standard C++.
using LargeBlockAdvice = void (*)(void* memory, std::size_t bytes);
void SetLargeBlockAdvice(LargeBlockAdvice advice);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

/// Every decoded tile of the open file: tile numbers 1..total, plus slot 0 that
/// belongs to no tile and stays empty.
class TileBank {
public:
    TileBank() { resize(0); }

    /// Makes room for tiles 1..total, all zeros.
    void resize(std::int32_t total);
    std::int32_t total() const { return m_total; }
    bool contains(std::int32_t tile) const { return tile >= 1 && tile <= m_total; }

    std::int32_t at(std::int32_t tile, int x, int y) const { return m_pixels[offset(tile) + pixelIndex(x, y)]; }
    std::int32_t& at(std::int32_t tile, int x, int y) { return m_pixels[offset(tile) + pixelIndex(x, y)]; }

    const std::int32_t* tile(std::int32_t tile) const { return m_pixels.data() + offset(tile); }
    std::int32_t* tile(std::int32_t tile) { return m_pixels.data() + offset(tile); }

    /// Decodes tiles 1..total from region; bytes past the end of region read as 0.
    void decodeRegion(const std::uint8_t* region, std::size_t length);
    /// Encodes tiles 1..total back to back, 16 bytes each.
    std::vector<std::uint8_t> encodeRegion() const;

    bool operator==(const TileBank&) const = default;

private:
    static std::size_t offset(std::int32_t tile) { return static_cast<std::size_t>(tile) * kTilePixels; }

    std::int32_t m_total = 0;
    std::vector<std::int32_t, PixelAllocator<std::int32_t>> m_pixels;
};

} // namespace pw
