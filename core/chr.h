#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

inline constexpr int kTileBytes = 16;
inline constexpr int kTileSide = 8;
inline constexpr int kTilePixels = 64;

/// Pixel values of one tile, one per integer, row by row from the top: pixel
/// (x, y) is at [y * 8 + x], the order of the rows of the tile's bytes.
using TilePixels = std::array<std::int32_t, kTilePixels>;

constexpr int pixelIndex(int x, int y)
{
    return y * kTileSide + x;
}

/// Decodes the 16 bytes of one tile (plane 0 rows 0-7, then plane 1 rows 0-7)
/// into 64 pixel values stored at out[y * 8 + x].
void DecodeCHR(const std::uint8_t* bytes, std::int32_t* out);

/// Encodes 64 pixel values (indexed [y * 8 + x]) into the tile's 16 bytes.
/// Only the two low bits of a value count, so any integer yields a valid tile.
void EncodeCHR(const std::int32_t* pixels, std::uint8_t* bytes);

/// Blocks of file bytes at least this large are aligned to it and rounded up
/// to a multiple of it, so that the system can back them with large pages: a
/// fresh page is then one fault instead of 512 (most of the cost of loading the
/// largest file into new memory).
inline constexpr std::size_t kLargeBlockBytes = std::size_t(2) << 20;

/// Told of every large block a ByteBuffer takes; the layer that knows the
/// system asks it there for large pages. Without one, blocks are only aligned.
using LargeBlockAdvice = void (*)(void* block, std::size_t bytes);
void SetLargeBlockAdvice(LargeBlockAdvice advice);

/// Memory for a ByteBuffer; see kLargeBlockBytes.
void* AllocateBytes(std::size_t bytes);

/// For tests: from now on every request for at least bytes fails as if memory
/// had run out (std::bad_alloc), where nothing else could make it fail at
/// will; 0 lets every request through again.
void FailAllocationsFrom(std::size_t bytes);
void FreeBytes(void* block, std::size_t bytes) noexcept;

/// Allocates like std::allocator, but leaves new elements default-initialised:
/// a buffer that is filled from a file right away is then touched once
/// instead of being zeroed first (half the cost of loading the largest file).
template <class T> struct UnfilledAllocator {
    using value_type = T;
    UnfilledAllocator() = default;
    template <class U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept { }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBytes(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBytes(p, n * sizeof(T)); }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U> bool operator==(const UnfilledAllocator<U>&) const noexcept { return true; }
};

/// Bytes read from or written to a file; whoever grows it fills it.
using ByteBuffer = std::vector<std::uint8_t, UnfilledAllocator<std::uint8_t>>;

/// The 16 bytes of one tile as the file holds them.
using TileBytes = std::array<std::uint8_t, kTileBytes>;

/// Every tile of the open file, tile numbers 1..total; tile 0 belongs to no
/// tile and reads as zeros. Tiles are kept in the file's own form, 16 bytes
/// each: the bank is then no larger than the tile region, and saving is one
/// write out of it. A bank may show bytes it does not own (the file as it was
/// read) until its first change, when it takes a copy of its own: loading then
/// copies nothing. Pixels are decoded when asked for, a tile at a time,
/// through the table-driven codec.
class TileBank {
public:
    TileBank() = default;
    TileBank(const TileBank& other);
    TileBank(TileBank&& other) noexcept;
    TileBank& operator=(const TileBank& other);
    TileBank& operator=(TileBank&& other) noexcept;
    ~TileBank() = default;

    /// Makes room for tiles 1..total, all zeros.
    void resize(std::int32_t total);
    /// Shows total tiles held in bytes from offset on, without copying them;
    /// bytes must hold them all and never change while shared (the bank
    /// copies them before its own first change).
    void share(std::shared_ptr<const ByteBuffer> bytes, std::size_t offset, std::int32_t total);
    /// Whether the tiles are still those of bytes, unchanged, from offset on.
    bool shares(const ByteBuffer& bytes, std::size_t offset) const
    {
        return m_shared.get() == &bytes && m_region == bytes.data() + offset;
    }
    std::int32_t total() const { return m_total; }
    bool contains(std::int32_t tile) const { return tile >= 1 && tile <= m_total; }

    /// The value of pixel (x, y) of a tile.
    std::int32_t at(std::int32_t tile, int x, int y) const;
    /// The 64 pixel values of a tile.
    TilePixels pixels(std::int32_t tile) const;
    /// Replaces a tile's pixels (only the two low bits of each value count).
    void setPixels(std::int32_t tile, const TilePixels& pixels);

    /// The 16 bytes of a tile; tiles follow one another, so this is also where
    /// the tiles from tile on begin.
    const std::uint8_t* bytes(std::int32_t tile) const { return tile == 0 ? kNoTile.data() : m_region + offset(tile); }
    TileBytes tileBytes(std::int32_t tile) const;
    void setTileBytes(std::int32_t tile, const TileBytes& bytes);

    /// Tiles 1..total back to back, exactly as the tile region holds them.
    const std::uint8_t* region() const { return m_region; }
    /// The same, to be written: a bank that shares its bytes copies them first.
    std::uint8_t* region();
    std::size_t regionSize() const { return static_cast<std::size_t>(m_total) * kTileBytes; }

    /// Same tiles, wherever they are held.
    bool operator==(const TileBank& other) const;

private:
    static constexpr TileBytes kNoTile{};
    static std::size_t offset(std::int32_t tile) { return static_cast<std::size_t>(tile - 1) * kTileBytes; }
    /// Owns the tiles from now on, copying the shared ones.
    void detach();

    std::int32_t m_total = 0;
    /// The tiles when the bank owns them.
    ByteBuffer m_own;
    /// The buffer the tiles are shown from until the first change, if any.
    std::shared_ptr<const ByteBuffer> m_shared;
    /// Tile 1: in m_own, or in *m_shared.
    const std::uint8_t* m_region = nullptr;
};

} // namespace pw
