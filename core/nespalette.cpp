#include "nespalette.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace pw {

namespace {

// The 2C02's output levels, normalised so that black is 0 and white 1, as
// measured and published on the NESdev wiki's "NTSC video" page. Colours $x1-$xC
// are a square wave between the $xD level (low) and the $x0 level (high) of
// their row, at one of twelve phases 30 degrees apart; $xE and $xF are black.
constexpr std::array<double, 4> kLowLevels = {-0.117, 0.000, 0.308, 0.715};
constexpr std::array<double, 4> kHighLevels = {0.397, 0.681, 1.000, 1.000};
constexpr int kBurstHue = 8; // in phase with the colour burst, which lies on -U
constexpr double kHueStepDegrees = 30.0;
constexpr int kFirstBlackHue = 0x0E;
constexpr int kLowOnlyHue = 0x0D;

double clampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

std::uint8_t toByte(double unit)
{
    return static_cast<std::uint8_t>(std::lround(clampUnit(unit) * 255.0));
}

// Decodes one colour the way a TV does: luma is the wave's mean, and the chroma
// filter keeps the square wave's fundamental, 2/pi of its swing, at the hue's
// phase from the burst; then the usual YUV to RGB matrix. The signal is already
// gamma-encoded, so the result is used as sRGB.
Rgb modelColour(int number)
{
    const int hue = number & 0x0F;
    const int row = number >> 4;
    if (hue >= kFirstBlackHue)
        return {};
    double low = kLowLevels[row];
    double high = kHighLevels[row];
    if (hue == 0)
        low = high;
    if (hue == kLowOnlyHue)
        high = low;
    const double luma = (low + high) / 2;
    const double chroma = (high - low) * 2 / std::numbers::pi;
    const double angle = (180.0 + (hue - kBurstHue) * kHueStepDegrees) * std::numbers::pi / 180.0;
    const double u = chroma * std::cos(angle);
    const double v = chroma * std::sin(angle);
    return {toByte(luma + 1.140 * v), toByte(luma - 0.395 * u - 0.581 * v), toByte(luma + 2.032 * u)};
}

MasterPalette computePalette()
{
    MasterPalette palette;
    for (int number = 0; number < kNesColourCount; ++number)
        palette[number] = modelColour(number);
    return palette;
}

// The WCAG relative luminance: sRGB made linear, weighted by the eye's response.
double luminance(Rgb colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrastRatio(double lighter, double darker)
{
    constexpr double kFlare = 0.05;
    return (lighter + kFlare) / (darker + kFlare);
}

// The "redmean" weighting of RGB distance: cheap and closer to what the eye
// sees than plain RGB distance. Squared, as only the order matters.
double distanceSquared(Rgb a, Rgb b)
{
    const double meanRed = (a.r + b.r) / 2.0;
    const double dr = a.r - b.r;
    const double dg = a.g - b.g;
    const double db = a.b - b.b;
    return (2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Grid candidates, most sober first so that ties go to them.
constexpr std::array<Rgb, 8> kGridCandidates = {
    kWhite,           kBlack,         Rgb{255, 0, 255}, Rgb{0, 255, 255},
    Rgb{255, 255, 0}, Rgb{255, 0, 0}, Rgb{0, 255, 0},   Rgb{0, 0, 255},
};

} // namespace

std::array<std::uint8_t, kColoursPerSet> PaletteSets::set(int index) const
{
    const auto& c = colours[static_cast<std::size_t>(index)];
    return {backdrop, c[0], c[1], c[2]};
}

PaletteSets PaletteSets::defaults()
{
    // Set 0: $30 white, $10 light grey, $2D dark grey and $0F black are the NES
    // colours nearest the editor's 255, 170, 85 and 0 greys in the default palette.
    PaletteSets sets;
    sets.backdrop = 0x30;
    sets.colours = {{
        {0x10, 0x2D, 0x0F}, // greys
        {0x27, 0x16, 0x0F}, // orange, red
        {0x2A, 0x1A, 0x0F}, // greens
        {0x21, 0x12, 0x0F}, // blues
        {0x36, 0x16, 0x0F}, // skin, red
        {0x38, 0x28, 0x18}, // yellows
        {0x3C, 0x2C, 0x1C}, // cyans
        {0x34, 0x24, 0x14}, // purples
    }};
    return sets;
}

const MasterPalette& DefaultMasterPalette()
{
    static const MasterPalette palette = computePalette();
    return palette;
}

Result<MasterPalette> ParseMasterPalette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kMasterPaletteBytes)
        return {Status::failure(Status::Code::MasterPaletteShort, {std::int64_t(bytes.size())})};
    Result<MasterPalette> palette;
    for (int i = 0; i < kNesColourCount; ++i)
        palette.value[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return palette;
}

Status CheckSetsFileSize(std::uint64_t size)
{
    if (size == kSetsFileBytes || size == kBackgroundSetsFileBytes)
        return Status::success();
    return Status::failure(Status::Code::SetsFileSize, {std::int64_t(size)});
}

Status ParseSets(std::span<const std::uint8_t> bytes, PaletteSets& sets)
{
    if (Status size = CheckSetsFileSize(bytes.size()); !size)
        return size;
    const auto bad = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > kLastNesColour; });
    if (bad != bytes.end())
        return Status::failure(Status::Code::NotNesColour, {bad - bytes.begin(), *bad});
    sets.backdrop = bytes[0];
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (i % kColoursPerSet != 0)
            sets.colours[i / kColoursPerSet][i % kColoursPerSet - 1] = bytes[i];
    return Status::success();
}

std::vector<std::uint8_t> FormatSets(const PaletteSets& sets)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kSetsFileBytes);
    for (int s = 0; s < kSetCount; ++s) {
        const auto set = sets.set(s);
        bytes.insert(bytes.end(), set.begin(), set.end());
    }
    return bytes;
}

std::array<Rgb, kColoursPerSet> SetColours(const PaletteSets& sets, int index, const MasterPalette& palette)
{
    std::array<Rgb, kColoursPerSet> colours;
    const auto numbers = sets.set(index);
    for (int i = 0; i < kColoursPerSet; ++i)
        colours[i] = palette[numbers[i] & kLastNesColour];
    return colours;
}

Rgb ContrastingColour(Rgb colour)
{
    const double l = luminance(colour);
    return contrastRatio(1.0, l) > contrastRatio(l, 0.0) ? kWhite : kBlack;
}

Rgb GridLineColour(const std::array<Rgb, kColoursPerSet>& colours)
{
    // The candidate whose nearest set colour is farthest away.
    const auto nearest = [&](Rgb candidate) {
        double least = distanceSquared(candidate, colours[0]);
        for (const Rgb& c : colours)
            least = std::min(least, distanceSquared(candidate, c));
        return least;
    };
    Rgb best = kGridCandidates[0];
    double bestNearest = nearest(best);
    for (const Rgb& candidate : kGridCandidates) {
        const double n = nearest(candidate);
        if (n > bestNearest) {
            best = candidate;
            bestNearest = n;
        }
    }
    return best;
}

} // namespace pw
