/*
 * Writes and reads the palette settings as lines in a fixed order: a format line, the master
 * colours, the backdrop, one line per set, and the shown set. Writing emits fixed-width upper-case
 * hexadecimal; reading accepts either case. ParsePaletteSettings builds one checking step per
 * expected line, and each step fills its part of the result in place. Any mismatch fails with the
 * 1-based number of the first bad line, and an extra line counts as bad.
 */
#include "palettesettings.h"

#include <functional>
#include <optional>
#include <vector>

namespace pw {

namespace {

constexpr std::string_view kFirstLine = "pixelwren-palettes 1";
constexpr int kMasterRows = 4;
// The master colours are split evenly over the four master lines.
constexpr int kColoursPerRow = kNesColourCount / kMasterRows;
constexpr std::size_t kRgbDigits = 6;
constexpr std::size_t kNumberDigits = 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string hex(std::uint32_t value, std::size_t digits)
{
    // The width is fixed: hex(5, 2) gives "05", and bits above the width are dropped.
    std::string text(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4)
        text[i] = kHexDigits[value & 0x0F];
    return text;
}

// Exactly digits hexadecimal digits, either case.
std::optional<std::uint32_t> parseHex(std::string_view text, std::size_t digits)
{
    // Exactly the given width is required, so "5" or "005" is refused where two digits are
    // expected.
    if (text.size() != digits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const std::string_view upper = kHexDigits;
        // Lower-case letters are mapped to upper case so that one search of the digit string gives
        // each digit's value.
        const char u = (c >= 'a' && c <= 'f') ? char(c - 'a' + 'A') : c;
        const std::size_t digit = upper.find(u);
        if (digit == std::string_view::npos)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty parts are kept, so "a  b" gives "a", "", "b"; a doubled or trailing space therefore
    // fails the word count in fields.
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string_view> lines(std::string_view text)
{
    // Only one final newline is dropped, so text ending in a blank line keeps an empty last line
    // and fails the line count.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    std::vector<std::string_view> result = split(text, '\n');
    for (std::string_view& line : result)
        if (line.ends_with('\r'))
            line.remove_suffix(1);
    return result;
}

// The words of line after its key, or nothing when the key or the count is wrong.
std::optional<std::vector<std::string_view>> fields(std::string_view line, std::string_view key, std::size_t count)
{
    std::vector<std::string_view> words = split(line, ' ');
    // The key is the first word, so a valid line has count + 1 words.
    if (words.size() != count + 1 || words[0] != key)
        return std::nullopt;
    words.erase(words.begin());
    return words;
}

std::optional<std::uint8_t> nesColour(std::string_view text)
{
    const std::optional<std::uint32_t> value = parseHex(text, kNumberDigits);
    // Two valid hexadecimal digits can still be refused when they exceed kLastNesColour.
    if (!value || *value > kLastNesColour)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

bool parseMasterRow(std::string_view line, int row, MasterPalette& master)
{
    const auto words = fields(line, "master", kColoursPerRow);
    if (!words)
        return false;
    for (int i = 0; i < kColoursPerRow; ++i) {
        const std::optional<std::uint32_t> rgb = parseHex((*words)[i], kRgbDigits);
        if (!rgb)
            return false;
        // The RRGGBB value is split into bytes, so 0x1A2B3C gives red 0x1A, green 0x2B and blue
        // 0x3C.
        master[row * kColoursPerRow + i] = {std::uint8_t(*rgb >> 16), std::uint8_t(*rgb >> 8), std::uint8_t(*rgb)};
    }
    return true;
}

bool parseSet(std::string_view line, int index, PaletteSets& sets)
{
    const auto words = fields(line, "set", kColoursPerSet);
    // The first word must be the set's own index in decimal, so sets must appear in order. The
    // colours follow the index, so word i is stored at position i - 1.
    if (!words || (*words)[0] != std::to_string(index))
        return false;
    for (int i = 1; i < kColoursPerSet; ++i) {
        const std::optional<std::uint8_t> number = nesColour((*words)[i]);
        if (!number)
            return false;
        sets.colours[index][i - 1] = *number;
    }
    return true;
}

bool parseBackdrop(std::string_view line, PaletteSets& sets)
{
    const auto words = fields(line, "backdrop", 1);
    const std::optional<std::uint8_t> number = words ? nesColour((*words)[0]) : std::nullopt;
    // The backdrop changes only when the line parses.
    if (number)
        sets.backdrop = *number;
    return number.has_value();
}

bool parseShown(std::string_view line, int& shownSet)
{
    const auto words = fields(line, "shown", 1);
    // Only a single character from '0' to one below kSetCount is accepted, so "10" and "-1" are
    // refused.
    if (!words || (*words)[0].size() != 1 || (*words)[0][0] < '0' || (*words)[0][0] >= '0' + kSetCount)
        return false;
    shownSet = (*words)[0][0] - '0';
    return true;
}

} // namespace

std::string FormatPaletteSettings(const PaletteSettings& settings)
{
    // The lines are written in the same order as the steps in ParsePaletteSettings; changing one
    // order means changing the other.
    std::string text = std::string(kFirstLine) + "\n";
    for (int row = 0; row < kMasterRows; ++row) {
        text += "master";
        for (int i = 0; i < kColoursPerRow; ++i) {
            const Rgb& c = settings.master[row * kColoursPerRow + i];
            // The three channels are packed into one 24-bit value, red in the high byte.
            text += " " + hex((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b, kRgbDigits);
        }
        text += "\n";
    }
    text += "backdrop " + hex(settings.sets.backdrop, kNumberDigits) + "\n";
    for (int s = 0; s < kSetCount; ++s) {
        text += "set " + std::to_string(s);
        for (const std::uint8_t number : settings.sets.colours[s])
            text += " " + hex(number, kNumberDigits);
        text += "\n";
    }
    text += "shown " + std::to_string(settings.shownSet) + "\n";
    return text;
}

Result<PaletteSettings> ParsePaletteSettings(std::string_view text)
{
    using Step = std::function<bool(std::string_view)>;
    Result<PaletteSettings> result;
    // The steps capture read by reference, so they fill result.value directly and must run before
    // this function returns.
    PaletteSettings& read = result.value;
    std::vector<Step> steps;
    steps.push_back([](std::string_view line) { return line == kFirstLine; });
    for (int row = 0; row < kMasterRows; ++row)
        steps.push_back([&read, row](std::string_view line) { return parseMasterRow(line, row, read.master); });
    steps.push_back([&read](std::string_view line) { return parseBackdrop(line, read.sets); });
    for (int s = 0; s < kSetCount; ++s)
        steps.push_back([&read, s](std::string_view line) { return parseSet(line, s, read.sets); });
    steps.push_back([&read](std::string_view line) { return parseShown(line, read.shownSet); });

    const std::vector<std::string_view> all = lines(text);
    for (std::size_t i = 0; i <= steps.size(); ++i) {
        const bool good = i == steps.size() ? all.size() == steps.size() : i < all.size() && steps[i](all[i]);
        if (!good)
            return {Status::failure(Status::Code::PaletteSettingsDamaged, {std::int64_t(i + 1)})};
    }
    return result;
}

} // namespace pw
