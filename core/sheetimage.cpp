/*
 * Turns a decoded image into pixel values 0-3. Indexed images go through a 256-entry table built
 * once from the palette; ARGB images go through MatchColour, with a small direct-mapped cache in
 * front of it. MapImageToValues first checks that the image description holds together, then
 * allocates the picture and picks the path by kind. Both paths step through rows by bytesPerLine
 * and add up the approximated flags. DefaultDisplayColours packs the starting palette's four
 * colours into the 0xRRGGBB form that MatchColour compares against.
 */
#include "sheetimage.h"

#include "palettesettings.h"

#include <array>
#include <cstring>
#include <limits>

namespace pw {

namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr int kAlphaShift = 24;
constexpr int kValues = 4;
constexpr int kArgbBytes = 4;
// A sheet drawn in the display colours has a handful of colours, a photograph
// many: a small direct-mapped cache keeps both cheap without allocating.
constexpr int kCacheBits = 10;
constexpr std::uint32_t kHashMultiplier = 2654435761u;

// Sums the squared differences of the low three bytes (blue, green, red) and never looks at alpha;
// the largest sum, 3 * 255 * 255 = 195075, fits an int.
int squaredDistance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

} // namespace

ColourMatch MatchColour(std::uint32_t argb, const DisplayColours& colours)
{
    // Only an alpha of exactly 0 counts as transparent; a pixel with any other alpha is matched by
    // its RGB alone.
    if ((argb >> kAlphaShift) == 0)
        return {};
    const std::uint32_t rgb = argb & kRgbMask;
    ColourMatch best;
    int bestDistance = std::numeric_limits<int>::max();
    // Strictly nearer only, so that a tie keeps the lowest value.
    for (int v = 0; v < kValues; ++v) {
        const int d = squaredDistance(rgb, colours[v] & kRgbMask);
        if (d < bestDistance) {
            bestDistance = d;
            best.value = static_cast<std::uint8_t>(v);
        }
    }
    // A distance of zero means some display colour equals the pixel's RGB exactly.
    best.approximated = bestDistance != 0;
    return best;
}

namespace {

class ColourCache {
public:
    explicit ColourCache(const DisplayColours& colours) : m_colours(colours)
    {
        // Every slot starts as the answer for 0, which is a valid key like any other.
        const ColourMatch zero = MatchColour(0, colours);
        for (Slot& slot : m_slots)
            slot = {0, zero};
    }

    ColourMatch match(std::uint32_t argb)
    {
        // The product wraps modulo 2^32, and its top kCacheBits bits pick one of the 1024 slots. A
        // colliding colour overwrites the slot, which only costs a recomputation, since the whole
        // key is compared before a cached match is used.
        Slot& slot = m_slots[(argb * kHashMultiplier) >> (32 - kCacheBits)];
        if (slot.key != argb)
            slot = {argb, MatchColour(argb, m_colours)};
        return slot.match;
    }

private:
    struct Slot {
        std::uint32_t key;
        ColourMatch match;
    };
    DisplayColours m_colours;
    Slot m_slots[1 << kCacheBits];
};

// A zero width or height is accepted before pixels is looked at, so an empty image may have no
// buffer and then maps to an empty picture. Each row must hold width pixels of 1 byte (indexed) or
// 4 bytes (ARGB).
bool holdsTogether(const SourceImage& image)
{
    if (image.width < 0 || image.height < 0)
        return false;
    if (image.width == 0 || image.height == 0)
        return true;
    const std::size_t pixelBytes = image.kind == SourceImage::Kind::Argb ? kArgbBytes : 1;
    return image.pixels != nullptr && image.bytesPerLine >= static_cast<std::size_t>(image.width) * pixelBytes;
}

std::int64_t mapIndexed(const SourceImage& image, const DisplayColours& colours, PixelPicture& picture)
{
    // The table has an entry for all 256 byte values, so every pixel byte indexes it in range.
    const IndexValues table = IndexedImageValues(image, colours);
    std::int64_t approximated = 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + y * image.bytesPerLine;
        std::uint8_t* out = &picture.values[picture.index(0, y)];
        for (int x = 0; x < image.width; ++x) {
            out[x] = table.value[row[x]];
            approximated += table.approximated[row[x]];
        }
    }
    return approximated;
}

std::int64_t mapArgb(const SourceImage& image, const DisplayColours& colours, PixelPicture& picture)
{
    ColourCache cache(colours);
    std::int64_t approximated = 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + y * image.bytesPerLine;
        std::uint8_t* out = &picture.values[picture.index(0, y)];
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t argb;
            // memcpy reads the word in machine byte order without needing the row to be 4-byte
            // aligned.
            std::memcpy(&argb, row + x * kArgbBytes, sizeof argb);
            const ColourMatch m = cache.match(argb);
            out[x] = m.value;
            approximated += m.approximated;
        }
    }
    return approximated;
}

} // namespace

MapResult MapImageToValues(const SourceImage& image, const DisplayColours& colours)
{
    MapResult result;
    if (!holdsTogether(image))
        return result;
    result.picture = PixelPicture(image.width, image.height);
    // A zero-sized image stops here, before either path reads any pixels.
    if (result.picture.values.empty())
        return result;
    if (image.kind == SourceImage::Kind::Indexed)
        result.approximated = mapIndexed(image, colours, result.picture);
    else
        result.approximated = mapArgb(image, colours, result.picture);
    return result;
}

IndexValues IndexedImageValues(const SourceImage& image, const DisplayColours& colours)
{
    IndexValues table;
    // Indices past the four values are colours like any other pixel's.
    for (int i = 0; i < int(table.value.size()); ++i) {
        const std::uint32_t argb
            = i < image.paletteSize && image.palette ? image.palette[i] : std::uint32_t(0xFF) << kAlphaShift;
        // Indices 0-3 keep their own value and are never approximated, whatever their palette
        // colour is.
        const ColourMatch m = i < kValues ? ColourMatch{std::uint8_t(i), false} : MatchColour(argb, colours);
        table.value[std::size_t(i)] = m.value;
        table.approximated[std::size_t(i)] = m.approximated ? 1 : 0;
    }
    return table;
}

DisplayColours DefaultDisplayColours()
{
    const PaletteSettings palette;
    const auto colours = SetColours(palette.sets, palette.shownSet, palette.master);
    DisplayColours out{};
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint32_t(colours[i].r) << 16 | std::uint32_t(colours[i].g) << 8 | colours[i].b;
    return out;
}

} // namespace pw
