/*
 * Turns copied tiles into a picture, and to and from a clipboard byte format: an eight-byte header
 * holding the width and the tile count as little-endian 32-bit words, then the tiles' bytes end to
 * end. putWord writes the header words and word reads them back. ParseCopiedTiles accepts what
 * EncodeCopiedTiles produces and refuses any size that does not match its header exactly.
 */
#include "copiedtiles.h"

#include "layout.h"
#include "sheet.h"

#include <cstring>

namespace pw {

namespace {

constexpr std::size_t kHeaderBytes = 8;

void putWord(std::uint8_t* out, std::uint32_t value)
{
    // Least significant byte first: 0x00000102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t word(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(in[i]) << (8 * i);
    return value;
}

} // namespace

PixelPicture CopiedTilesPicture(const CopiedTiles& copied)
{
    static_assert(sizeof(TileBytes) == kTileBytes, "the tiles must lie end to end");
    // A set has width 0, so it is laid out 16 across: 20 tiles fill one row and four cells of a
    // second.
    const int across = copied.isRectangle() ? copied.width : kCopiedSetAcross;
    return TilesToPicture(copied.tiles.empty() ? nullptr : copied.tiles.front().data(), copied.tiles.size(), across);
}

std::vector<std::uint8_t> EncodeCopiedTiles(const CopiedTiles& copied)
{
    // With 16-byte tiles, 3 tiles take 8 + 3 * 16 = 56 bytes.
    std::vector<std::uint8_t> bytes(kHeaderBytes + copied.tiles.size() * kTileBytes);
    putWord(bytes.data(), std::uint32_t(copied.width));
    putWord(bytes.data() + 4, std::uint32_t(copied.tiles.size()));
    if (!copied.tiles.empty())
        std::memcpy(bytes.data() + kHeaderBytes, copied.tiles.data(), copied.tiles.size() * kTileBytes);
    return bytes;
}

std::optional<CopiedTiles> ParseCopiedTiles(const std::uint8_t* bytes, std::size_t size)
{
    if (size < kHeaderBytes)
        return std::nullopt;
    const std::uint32_t width = word(bytes);
    const std::uint32_t count = word(bytes + 4);
    // A rectangle may be wider than its tiles when it reached past the bank's end.
    if (count == 0 || count > std::uint32_t(kMaxTiles) || width > std::uint32_t(kMaxCopiedWidth)
        || size != kHeaderBytes + std::size_t(count) * kTileBytes)
        return std::nullopt;
    // Only reached once the size matches the header, so the copy below reads exactly the bytes
    // after the header.
    CopiedTiles copied;
    copied.width = int(width);
    copied.tiles.resize(count);
    std::memcpy(copied.tiles.data(), bytes + kHeaderBytes, std::size_t(count) * kTileBytes);
    return copied;
}

} // namespace pw
