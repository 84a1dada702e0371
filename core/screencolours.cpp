/*
 * Turns a picture's pixels into NES colour codes, picks a backdrop and up to four colour sets,
 * gives each area one set and rewrites the codes in place as pixel values 0-3. ReadColourCodes
 * runs first and fills a ColourCodes, and ChooseColours then consumes it. BlankCell only makes
 * sense after ChooseColours, once the values are 0-3. To choose sets, each area's colours become a
 * bit mask. Masks held inside another are dropped, and the rest are packed by first fit, with a
 * bounded backtracking search when first fit needs more than four sets. Each area then takes the
 * set that miscolours the fewest of its exactly drawn pixels.
 */
#include "screencolours.h"

#include "chr.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace pw {

namespace {

// codeOf compares alpha, the top byte of an ARGB word, with this: 0x7FFFFFFF is see-through,
// 0x80FFFFFF is opaque white.
constexpr std::uint32_t kHalfAlpha = 0x80;
constexpr std::uint8_t kBlack = 0x0F;
constexpr int kSetsAtMost = kBackgroundSetCount;
// One entry of each set is the backdrop, so an area may hold at most this many other colours.
constexpr int kVisibleAtMost = kColoursPerSet - 1;
// Enough to settle any picture a person draws; past it the first-fit answer stands.
constexpr int kPackingBudget = 200000;

using Set = std::array<std::uint8_t, kColoursPerSet>;

// Squared RGB distance, at most 3 * 255 * 255, well within int.
int distance(Rgb a, Rgb b)
{
    const int dr = int(a.r) - b.r;
    const int dg = int(a.g) - b.g;
    const int db = int(a.b) - b.b;
    return dr * dr + dg * dg + db * db;
}

/// $0D upsets some televisions; $xE, $xF (but $0F) repeat black.
bool usable(int number)
{
    // The low nibble is the column: 0x1F has column 0x0F and is refused, while 0x1D passes because
    // only 0x0D itself is excluded.
    const int column = number & 0x0F;
    return number == kBlack || (number != 0x0D && column < 0x0E);
}

std::uint8_t codeOf(std::uint32_t word, const MasterPalette& master)
{
    if ((word >> 24) < kHalfAlpha)
        return kSeeThroughCode;
    const Rgb rgb{std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word)};
    const std::uint8_t number = NearestNesColour(rgb, master);
    // The inexact flag sits above the 6-bit colour number, so masking with kNesNumberMask gets the
    // number back. The test is on RGB, so only a drawn colour equal to the master entry counts as
    // exact.
    return master[number] == rgb ? number : std::uint8_t(number | kInexactCode);
}

/// Colour sets that hold every area's colours: at most four sets of three
/// (besides the backdrop), found by search; nullopt when none exists, with
/// needed telling how many sets a first fit takes.
std::optional<std::vector<std::uint64_t>> packSets(std::vector<std::uint64_t> masks, std::int64_t& needed)
{
    // Largest masks first, ties by value, so equal masks become adjacent for unique and every
    // strict superset of a mask comes before it.
    std::sort(masks.begin(), masks.end(), [](std::uint64_t a, std::uint64_t b) {
        return std::popcount(a) != std::popcount(b) ? std::popcount(a) > std::popcount(b) : a < b;
    });
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    // A mask held in an earlier kept mask adds nothing, since any set holding the superset holds
    // it too. Empty masks, from areas with only backdrop or see-through pixels, are dropped here.
    std::vector<std::uint64_t> maximal;
    for (std::uint64_t mask : masks)
        if (mask != 0
            && std::none_of(maximal.begin(), maximal.end(), [mask](std::uint64_t m) { return (m & mask) == mask; }))
            maximal.push_back(mask);

    // First fit: each mask joins the first bin whose union still has at most three colours. With
    // {A,B,C} then {D}, the union would have four colours, so {D} opens a second bin.
    std::vector<std::uint64_t> firstFit;
    for (std::uint64_t mask : maximal) {
        auto bin = std::find_if(firstFit.begin(), firstFit.end(),
                                [mask](std::uint64_t b) { return std::popcount(b | mask) <= kVisibleAtMost; });
        if (bin == firstFit.end())
            firstFit.push_back(mask);
        else
            *bin |= mask;
    }
    // This first-fit count is the figure chooseSets reports when packing fails.
    needed = std::int64_t(firstFit.size());
    if (firstFit.size() <= std::size_t(kSetsAtMost))
        return firstFit;

    std::vector<std::uint64_t> bins;
    // Never more than four: the loop below holds references across the search.
    bins.reserve(std::size_t(kSetsAtMost));
    int budget = kPackingBudget;
    // Backtracking: mask i tries every open bin it fits, then a new bin if fewer than four are
    // open. A bin's old value is restored before the next choice is tried.
    const auto search = [&](auto& self, std::size_t i) -> bool {
        if (i == maximal.size())
            return true;
        // Each call spends one unit of budget. Once it is spent every pending branch fails, so a
        // packing that exists beyond the budget still comes back as nullopt.
        if (--budget < 0)
            return false;
        for (std::uint64_t& bin : bins) {
            const std::uint64_t joined = bin | maximal[i];
            if (std::popcount(joined) > kVisibleAtMost)
                continue;
            const std::uint64_t was = bin;
            bin = joined;
            if (self(self, i + 1))
                return true;
            bin = was;
        }
        if (bins.size() < std::size_t(kSetsAtMost)) {
            bins.push_back(maximal[i]);
            if (self(self, i + 1))
                return true;
            bins.pop_back();
        }
        return false;
    };
    if (search(search, 0))
        return bins;
    return std::nullopt;
}

/// For each set and colour: the slot a pixel of that colour takes, and whether it then shows another colour.
struct SetMapping {
    std::array<std::array<std::uint8_t, kNesColourCount>, kSetsAtMost> slot{};
    std::array<std::array<bool, kNesColourCount>, kSetsAtMost> changed{};
};

// Every NES colour is mapped, used or not, so later lookups need only the colour number.
SetMapping mapping(const std::vector<Set>& sets, const MasterPalette& master, bool sprites)
{
    SetMapping map;
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (int c = 0; c < kNesColourCount; ++c) {
            // A sprite's value 0 is see-through: drawn colours take 1-3.
            int best = sprites ? 1 : 0;
            // Picks the nearest slot by squared distance, and strict less-than keeps the lowest
            // slot on ties. Backgrounds may land on slot 0, the backdrop.
            for (int slot = best + 1; slot < kColoursPerSet; ++slot)
                if (distance(master[sets[s][std::size_t(slot)]], master[std::size_t(c)])
                    < distance(master[sets[s][std::size_t(best)]], master[std::size_t(c)]))
                    best = slot;
            map.slot[s][std::size_t(c)] = std::uint8_t(best);
            // The test is on RGB, so a colour whose RGB matches a set entry under another number
            // is not counted as changed.
            map.changed[s][std::size_t(c)] = !(master[sets[s][std::size_t(best)]] == master[std::size_t(c)]);
        }
    return map;
}

// Used for the backdrop. Inexact pixels count under their nearest number. max_element returns the
// first maximum, so ties go to the lowest number, and a picture with no opaque pixel gets black.
std::uint8_t mostCommon(const ColourCodes& codes)
{
    std::array<std::int64_t, kNesColourCount> counts{};
    for (std::uint8_t code : codes.values)
        if (code != kSeeThroughCode)
            ++counts[code & kNesNumberMask];
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most == 0 ? kBlack : std::uint8_t(most - counts.begin());
}

// Splits the picture into areas of width x height pixels, wide areas across and high down; areas
// at the right and bottom edges may be partial.
struct Areas {
    int width;
    int height;
    int wide;
    int high;

    template <typename Visit> void forEachPixel(const ColourCodes& codes, int ax, int ay, Visit visit) const
    {
        // Clamped to the picture, so a partial edge area visits only real pixels.
        const int bottom = std::min(codes.height, (ay + 1) * height);
        const int right = std::min(codes.width, (ax + 1) * width);
        for (int y = ay * height; y < bottom; ++y)
            for (int x = ax * width; x < right; ++x)
                visit(codes.values[std::size_t(y) * std::size_t(codes.width) + std::size_t(x)]);
    }
};

/// The sets the areas' colours need, besides the backdrop.
Status chooseSets(const ColourCodes& codes, const Areas& areas, std::uint8_t backdrop, bool sprites,
                  std::vector<Set>& sets)
{
    // Colour numbers are masked to six bits, so each one fits a bit of a 64-bit mask.
    std::vector<std::uint64_t> masks;
    std::uint64_t all = 0;
    for (int ay = 0; ay < areas.high; ++ay)
        for (int ax = 0; ax < areas.wide; ++ax) {
            std::uint64_t mask = 0;
            areas.forEachPixel(codes, ax, ay, [&mask](std::uint8_t code) {
                if (code != kSeeThroughCode)
                    mask |= std::uint64_t(1) << (code & kNesNumberMask);
            });
            // Backgrounds drop the backdrop because slot 0 of every set already holds it. Sprites
            // keep it, since their slot 0 is see-through.
            if (!sprites)
                mask &= ~(std::uint64_t(1) << backdrop);
            // The failure names the area's top-left pixel and its colour count: area (2,1) of
            // 16x16 areas reports 32, 16.
            if (std::popcount(mask) > kVisibleAtMost)
                return Status::failure(
                    Status::Code::ScreenAreaTooManyColours,
                    {std::int64_t(ax) * areas.width, std::int64_t(ay) * areas.height, std::popcount(mask)});
            masks.push_back(mask);
            all |= mask;
        }
    std::int64_t needed = 0;
    // On failure, needed is the first-fit count and popcount(all) is the number of distinct
    // colours in the picture apart from the backdrop.
    const std::optional<std::vector<std::uint64_t>> packed = packSets(std::move(masks), needed);
    if (!packed)
        return Status::failure(Status::Code::ScreenTooManyColourSets, {needed, std::popcount(all)});
    // Each bin becomes a set with the backdrop in slot 0 and its colours in ascending number from
    // slot 1. Slots it does not fill keep the backdrop.
    for (std::uint64_t bin : *packed) {
        Set set;
        set.fill(backdrop);
        int slot = 1;
        for (int c = 0; c < kNesColourCount; ++c)
            if (bin & (std::uint64_t(1) << c))
                set[std::size_t(slot++)] = std::uint8_t(c);
        sets.push_back(set);
    }
    // A picture of only backdrop or see-through pixels yields no bin. One all-backdrop set makes
    // sure later steps always have a set.
    if (sets.empty())
        sets.push_back(Set{backdrop, backdrop, backdrop, backdrop});
    return {};
}

} // namespace

std::uint8_t NearestNesColour(Rgb rgb, const MasterPalette& master)
{
    // Starts at black, so another usable number wins only when it is strictly nearer, or equally
    // near with a lower number.
    int best = kBlack;
    int bestDistance = distance(rgb, master[kBlack]);
    for (int n = 0; n < kNesColourCount; ++n) {
        const int d = distance(rgb, master[std::size_t(n)]);
        if (usable(n) && (d < bestDistance || (d == bestDistance && n < best))) {
            best = n;
            bestDistance = d;
        }
    }
    return std::uint8_t(best);
}

ColourCodes ReadColourCodes(const SourceImage& image, const MasterPalette& master)
{
    ColourCodes codes;
    codes.width = image.width;
    codes.height = image.height;
    codes.values.resize(std::size_t(image.width) * std::size_t(image.height));
    // Pictures hold few colours: a small direct-mapped cache answers nearly
    // every pixel, the map the rest.
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    // 1024 slots keyed by a hash of the word. The map keeps every distinct word seen, so each word
    // is matched against the master palette only once.
    constexpr int kCacheBits = 10;
    std::array<std::uint32_t, std::size_t(1) << kCacheBits> cachedWord{};
    std::array<std::uint8_t, std::size_t(1) << kCacheBits> cachedCode{};
    // cachedWord starts at 0, so every slot must already hold the code of word 0 for a first hit
    // on 0 to be right.
    cachedCode.fill(codeOf(0, master));
    std::uint8_t* out = codes.values.data();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + std::size_t(y) * image.bytesPerLine;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t word = 0;
            if (image.kind == SourceImage::Kind::Argb) {
                // ARGB pixels are read as native 32-bit words, with alpha in the top byte as
                // codeOf expects.
                std::memcpy(&word, row + std::size_t(x) * sizeof word, sizeof word);
            } else {
                const int index = row[x];
                // An index past the palette reads as opaque black, as the sheet import reads it.
                word = index < image.paletteSize ? image.palette[index] : 0xFF000000u;
            }
            // The top kCacheBits bits of the wrapped 32-bit product pick the slot.
            const std::size_t slot = (word * 2654435761u) >> (32 - kCacheBits);
            if (cachedWord[slot] != word) {
                const auto it = known.find(word);
                // A miss replaces the slot's word. The map answers words seen before; any other
                // word gets codeOf once and is stored.
                cachedCode[slot]
                    = it != known.end() ? it->second : known.emplace(word, codeOf(word, master)).first->second;
                cachedWord[slot] = word;
            }
            const std::uint8_t code = cachedCode[slot];
            *out++ = code;
            codes.anySeeThrough = codes.anySeeThrough || code == kSeeThroughCode;
        }
    }
    return codes;
}

// Expects codes straight from ReadColourCodes and rewrites them in place.
Result<ChosenColours> ChooseColours(ColourCodes& codes, const ScreenOptions& options, int areaWidth, int areaHeight)
{
    Result<ChosenColours> made;
    ChosenColours& chosen = made.value;
    const bool given = !options.sets.empty();
    // A sprite that has see-through pixels and no given sets keeps black as its backdrop, because
    // its see-through pixels already stand for slot 0.
    std::uint8_t backdrop = kBlack;
    if (given)
        backdrop = options.sets.front() & kNesNumberMask;
    else if (!options.sprites || !codes.anySeeThrough)
        backdrop = mostCommon(codes);
    // A sprite drawn without see-through pixels shows its backdrop as see-through.
    const bool backdropSeeThrough = options.sprites && (given || !codes.anySeeThrough);
    // See-through pixels in a background take the backdrop. For a sprite whose backdrop is
    // see-through, pixels of the backdrop's number become see-through, and an inexact one counts
    // as changed.
    for (std::uint8_t& code : codes.values) {
        if (code == kSeeThroughCode && !options.sprites) {
            code = backdrop;
        } else if (backdropSeeThrough && code != kSeeThroughCode && (code & kNesNumberMask) == backdrop) {
            chosen.changedPixels += (code & kInexactCode) ? 1 : 0;
            code = kSeeThroughCode;
        }
    }

    // Area counts round up: a 100-pixel-wide picture with 16-pixel areas has 7 areas across, the
    // last one 4 pixels wide.
    const Areas areas{areaWidth, areaHeight, (codes.width + areaWidth - 1) / areaWidth,
                      (codes.height + areaHeight - 1) / areaHeight};
    std::vector<Set> sets;
    if (given) {
        // Given numbers are read four at a time, giving at most four sets, and each set's own
        // first entry is ignored. With 6 numbers, set 0 takes entries 1-3, and set 1 takes entry 5
        // in slot 1 and the backdrop in slots 2-3.
        for (std::size_t s = 0; s * kColoursPerSet < options.sets.size() && s < std::size_t(kSetsAtMost); ++s) {
            Set set;
            set.fill(backdrop);
            for (std::size_t i = 1; i < std::size_t(kColoursPerSet) && s * kColoursPerSet + i < options.sets.size();
                 ++i)
                set[i] = options.sets[s * kColoursPerSet + i] & kNesNumberMask;
            sets.push_back(set);
        }
    } else if (Status result = chooseSets(codes, areas, backdrop, options.sprites, sets); !result) {
        return {std::move(result)};
    }
    // Each set that is not in use is filled with the backdrop.
    for (std::size_t s = 0; s < std::size_t(kSetsAtMost); ++s)
        for (std::size_t i = 0; i < std::size_t(kColoursPerSet); ++i)
            chosen.palette[s * kColoursPerSet + i] = i == 0 || s >= sets.size() ? backdrop : sets[s][i];

    const SetMapping map = mapping(sets, options.master, options.sprites);
    chosen.areaSets.resize(std::size_t(areas.wide) * std::size_t(areas.high));
    for (int ay = 0; ay < areas.high; ++ay)
        for (int ax = 0; ax < areas.wide; ++ax) {
            std::array<std::int32_t, kNesColourCount> exact{};
            std::int64_t inexact = 0;
            // Exact pixels are counted per colour so each set can be costed. Inexact pixels count
            // as changed whichever set wins.
            areas.forEachPixel(codes, ax, ay, [&](std::uint8_t code) {
                if (code == kSeeThroughCode)
                    return;
                if (code & kInexactCode)
                    ++inexact;
                else
                    ++exact[code];
            });
            // The set with the fewest changed exact pixels wins, and strict less-than keeps the
            // lowest set on ties. Both branches above leave at least one set, so best is always
            // assigned.
            std::size_t best = 0;
            std::int64_t bestCost = -1;
            for (std::size_t s = 0; s < sets.size(); ++s) {
                std::int64_t cost = 0;
                for (std::size_t c = 0; c < exact.size(); ++c)
                    cost += map.changed[s][c] ? exact[c] : 0;
                if (bestCost < 0 || cost < bestCost) {
                    best = s;
                    bestCost = cost;
                }
            }
            chosen.areaSets[std::size_t(ay) * std::size_t(areas.wide) + std::size_t(ax)] = std::uint8_t(best);
            chosen.changedPixels += bestCost + inexact;
            const auto& slots = map.slot[best];
            const int bottom = std::min(codes.height, (ay + 1) * areaHeight);
            const int right = std::min(codes.width, (ax + 1) * areaWidth);
            for (int y = ay * areaHeight; y < bottom; ++y)
                for (int x = ax * areaWidth; x < right; ++x) {
                    std::uint8_t& v = codes.values[std::size_t(y) * std::size_t(codes.width) + std::size_t(x)];
                    // See-through becomes value 0, and every other code, flag masked off, takes
                    // its nearest slot in the chosen set.
                    v = v == kSeeThroughCode ? 0 : slots[v & kNesNumberMask];
                }
        }
    return made;
}

// Nothing is bounds-checked, so the cell must lie inside codes.
bool BlankCell(const ColourCodes& codes, int left, int top, int height)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + kTileSide; ++x)
            if (codes.values[std::size_t(y) * std::size_t(codes.width) + std::size_t(x)] != 0)
                return false;
    return true;
}

} // namespace pw
