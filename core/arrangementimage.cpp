/*
 * Turns an arrangement into an indexed picture, and reads such a picture back into the bank tiles
 * its cells show. Both directions walk the cells row by row and skip cells whose tile the bank
 * lacks. Both place pixels with CellPixel, so flips work the same way in each direction. Import
 * returns the tiles to write and leaves the bank as it is.
 */
#include "arrangementimage.h"

#include <cstring>
#include <unordered_map>

namespace pw {

namespace {

// The colour given to an indexed pixel whose index is at or past paletteSize.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// The colour of an image's pixel as 0xAARRGGBB, whatever kind the image is.
std::uint32_t argbAt(const SourceImage& image, int x, int y)
{
    const std::uint8_t* row = image.pixels + std::size_t(y) * image.bytesPerLine;
    if (image.kind == SourceImage::Kind::Indexed) {
        const int index = row[x];
        return index < image.paletteSize ? image.palette[index] : kOpaqueBlack;
    }
    std::uint32_t argb = 0;
    // Copied rather than cast, so a row that is not 4-byte aligned is still read correctly.
    std::memcpy(&argb, row + std::size_t(x) * sizeof argb, sizeof argb);
    return argb;
}

// True only for a non-empty size with pixels, rows at least width pixels long (1 byte indexed, 4
// otherwise), and a palette whenever an indexed image claims entries.
bool holdsTogether(const SourceImage& image)
{
    const std::size_t pixelBytes = image.kind == SourceImage::Kind::Indexed ? 1 : 4;
    return image.width > 0 && image.height > 0 && image.pixels
           && image.bytesPerLine >= std::size_t(image.width) * pixelBytes
           && (image.kind != SourceImage::Kind::Indexed || image.palette || image.paletteSize == 0);
}

} // namespace

ArrangementPicture RenderArrangement(const Arrangement& arrangement, const TileBank& bank)
{
    ArrangementPicture picture;
    picture.width = arrangement.width * kTileSide;
    picture.height = arrangement.height * kTileSide;
    // Cells skipped below keep index 32, which shows as transparent.
    picture.indices.assign(std::size_t(picture.width) * std::size_t(picture.height), kArrangementEmptyIndex);
    for (int cy = 0; cy < arrangement.height; ++cy) {
        for (int cx = 0; cx < arrangement.width; ++cx) {
            const std::int32_t tile = arrangement.bankTile(cx, cy);
            if (!bank.contains(tile))
                continue;
            const TilePixels pixels = bank.pixels(tile);
            // Set s owns indices s*4 to s*4+3: value 3 in set 2 becomes 11, and the & 3 keeps any
            // value inside its set.
            const int base = arrangement.paletteOf(cx, cy) * 4;
            for (int ty = 0; ty < kTileSide; ++ty) {
                for (int tx = 0; tx < kTileSide; ++tx) {
                    const auto [x, y] = CellPixel(arrangement, cx, cy, tx, ty);
                    picture.indices[std::size_t(y) * picture.width + x]
                        = std::uint8_t(base + (pixels[pixelIndex(tx, ty)] & 3));
                }
            }
        }
    }
    return picture;
}

Result<ArrangementImport> ImportArrangementPicture(const Arrangement& arrangement, const SourceImage& image,
                                                   const SetDisplayColours& colours, const TileBank& bank)
{
    Result<ArrangementImport> imported;
    ArrangementImport& result = imported.value;
    const int width = arrangement.width * kTileSide;
    const int height = arrangement.height * kTileSide;
    // An image whose fields do not hold together fails with the same size code, carrying its own
    // and the expected sizes.
    if (!holdsTogether(image) || image.width != width || image.height != height) {
        imported.status
            = Status::failure(Status::Code::PictureNotArrangementSize, {image.width, image.height, width, height});
        return imported;
    }
    // Which pixels of each tile a cell has written so far: the first cell wins.
    std::unordered_map<std::int32_t, std::size_t> slot;
    // One 64-bit mask per entry of result.tiles, with bit pixelIndex(tx, ty) set once that pixel
    // is written; a tile has exactly 64 pixels.
    std::vector<std::uint64_t> written;
    for (int cy = 0; cy < arrangement.height; ++cy) {
        for (int cx = 0; cx < arrangement.width; ++cx) {
            const std::int32_t tile = arrangement.bankTile(cx, cy);
            if (!bank.contains(tile))
                continue;
            // A new tile starts from the bank's pixels, so pixels that no cell writes keep their
            // value.
            const auto [it, added] = slot.try_emplace(tile, result.tiles.size());
            if (added) {
                result.tiles.emplace_back(tile, bank.pixels(tile));
                written.push_back(0);
            }
            TilePixels& pixels = result.tiles[it->second].second;
            std::uint64_t& done = written[it->second];
            const int set = arrangement.paletteOf(cx, cy);
            for (int ty = 0; ty < kTileSide; ++ty) {
                for (int tx = 0; tx < kTileSide; ++tx) {
                    const auto [x, y] = CellPixel(arrangement, cx, cy, tx, ty);
                    ColourMatch match;
                    const int index = image.kind == SourceImage::Kind::Indexed
                                          ? image.pixels[std::size_t(y) * image.bytesPerLine + std::size_t(x)]
                                          : -1;
                    // In set 1, index 6 gives value 2 directly, while index 10 or the empty index
                    // 32 goes by colour.
                    if (index >= 0 && index / 4 == set && index < kArrangementEmptyIndex)
                        match.value = std::uint8_t(index % 4);
                    else
                        match = MatchColour(argbAt(image, x, y), colours[std::size_t(set)]);
                    result.approximated += match.approximated ? 1 : 0;
                    const int at = pixelIndex(tx, ty);
                    const std::uint64_t bit = std::uint64_t(1) << at;
                    // With a tile in two cells whose pixel reads 1 and then 2, the 1 is kept and
                    // conflicts grows by one.
                    if (done & bit) {
                        result.conflicts += pixels[at] != match.value ? 1 : 0;
                        continue;
                    }
                    done |= bit;
                    pixels[at] = match.value;
                }
            }
        }
    }
    return imported;
}

} // namespace pw
