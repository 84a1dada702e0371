/*
 * Keeps unsaved work as line-based text, reads it back, and fingerprints a file's bytes so that
 * the work can be matched to the file it was done on. FormatRecovery writes a first line naming
 * the format, one keyed line per fact and a closing "end". ParseRecovery splits each line with
 * firstWord and turns each value back through the helper that wrote it: hexOf and bytesOf for tile
 * bytes, encodePath and decodePath for names, hashText and hashOf for the hash. FitOfRecovery
 * compares a file's length and ContentHash with the ones recorded. Texts with the older first line
 * are still read, but only with the line kinds that version wrote.
 */
#include "recovery.h"

#include <cctype>
#include <charconv>

namespace pw {

namespace {

// Version 1 wrote the file's name raw, so a name with a line break in it was lost.
constexpr std::string_view kFirstLineV1 = "pixelwren-recovery 1";
// The current first line; names written after it are %-encoded.
constexpr std::string_view kFirstLine = "pixelwren-recovery 2";
constexpr std::string_view kLastLine = "end";
constexpr char kHex[] = "0123456789abcdef";

// Two lowercase digits per byte, high nibble first: 0x3c becomes "3c", so the text has twice as
// many characters as the tile has bytes.
std::string hexOf(const TileBytes& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// Only lowercase digits are accepted, as hexOf writes them; anything else gives -1.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// nullopt unless there are exactly two digits per tile byte and every digit is lowercase hex.
std::optional<TileBytes> bytesOf(std::string_view hex)
{
    if (hex.size() != 2 * kTileBytes)
        return std::nullopt;
    TileBytes bytes{};
    for (int i = 0; i < kTileBytes; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = std::uint8_t(high * 16 + low);
    }
    return bytes;
}

// The whole text must be one non-negative number that fits; trailing text, a leading sign or an
// overflow all give nullopt.
std::optional<std::int32_t> numberOf(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The same rules as numberOf, widened for file sizes.
std::optional<std::int64_t> numberOf64(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

/// Splits off the first word of line (up to a space).
std::string_view firstWord(std::string_view& line)
{
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // With no space left the rest becomes empty, so the next firstWord yields an empty word, which
    // the number, hash and byte readers reject.
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return word;
}

/// A path (or any text) as one line: '%', line breaks and other control bytes as %XX.
std::string encodePath(std::string_view path)
{
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<std::uint8_t>(c);
        // '%' is encoded too, so that decoding is unambiguous: "50%" becomes "50%25" and a line
        // break becomes "%0a".
        if (c == '%' || byte < 0x20 || byte == 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> decodePath(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two characters after it; "ab%4" ends too soon and is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        // Digits are lowered first, so "%0A" reads the same as "%0a".
        const int high = hexDigit(char(std::tolower(static_cast<unsigned char>(text[i + 1]))));
        const int low = hexDigit(char(std::tolower(static_cast<unsigned char>(text[i + 2]))));
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::uint64_t> hashOf(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Exactly sixteen hex digits, as hashText writes them; from_chars accepts either case here.
    if (error != std::errc() || end != text.data() + text.size() || text.size() != 16)
        return std::nullopt;
    return value;
}

// Fixed width and zero-padded, filled from the low nibble backwards: 0x1f gives fourteen zeros and
// then "1f".
std::string hashText(std::uint64_t hash)
{
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[std::size_t(i)] = kHex[hash & 15];
    return out;
}

} // namespace

std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size)
{
    // Eight bytes a step with a multiply and a shift to spread every bit: a
    // 16 MiB file takes a few milliseconds, and it is no defence against
    // someone crafting a file, only against another file at the same path.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    // The length is folded into the starting value before any byte is mixed in.
    std::uint64_t hash = 0xCBF29CE484222325ULL ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        // Builds each word little-endian whatever the machine: bytes 01 02 ... 08 give
        // 0x0807060504030201, so a file hashes alike everywhere.
        for (int b = 7; b >= 0; --b)
            word = (word << 8) | data[i + std::size_t(b)];
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    // The last size % 8 bytes are mixed in one at a time with the same step.
    for (; i < size; ++i) {
        hash = (hash ^ data[i]) * kMultiplier;
        hash ^= hash >> 32;
    }
    return hash;
}

RecoveryFit FitOfRecovery(const RecoveryData& data, const std::uint8_t* file, std::size_t size)
{
    // Kept by a version that did not record the file: nothing to compare with.
    if (data.fileSize < 0)
        return RecoveryFit::Fits;
    // Lengths are compared first; a different length needs no hashing to tell the files apart.
    if (std::uint64_t(data.fileSize) != size)
        return RecoveryFit::OtherSize;
    return ContentHash(file, size) == data.fileHash ? RecoveryFit::Fits : RecoveryFit::OtherContent;
}

std::string FormatRecovery(const RecoveryData& data)
{
    std::string text(kFirstLine);
    text += "\n";
    // An older version meets an "untitled" line as one it does not know, and
    // so never takes the work for a file's.
    if (data.untitledName.empty())
        text += "file " + encodePath(data.path) + "\n";
    else
        text += "untitled " + encodePath(data.untitledName) + "\nsuggest " + encodePath(data.suggestedPath) + "\n";
    // A negative fileSize means unknown, so no content line is written, and on reading
    // FitOfRecovery then accepts any file.
    if (data.fileSize >= 0)
        text += "content " + std::to_string(data.fileSize) + " " + hashText(data.fileHash) + "\n";
    if (data.regionStart >= 0)
        text += "region " + std::to_string(data.regionStart) + "\n";
    for (const auto& [tile, bytes] : data.tiles)
        text += "tile " + std::to_string(tile) + " " + hexOf(bytes) + "\n";
    // All four boxes are always written with their index, so the parser can put each back in its
    // place.
    for (std::size_t b = 0; b < data.boxes.size(); ++b)
        text += "box " + std::to_string(b) + " " + std::to_string(data.boxes[b].tile) + " "
                + hexOf(data.boxes[b].pixels) + "\n";
    // After the boxes: a text without arrangements reads as it always did.
    if (data.project)
        text += "project " + encodePath(*data.project) + "\n";
    // The closing line lets ParseRecovery tell a whole text from one cut short while it was being
    // written.
    text += kLastLine;
    text += "\n";
    return text;
}

std::optional<RecoveryData> ParseRecovery(std::string_view text)
{
    RecoveryData data;
    bool first = true;
    bool encoded = true;
    bool ended = false;
    // Catches a box number given twice, which refuses the text instead of letting the later line
    // win.
    std::array<bool, 4> boxSeen{};
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // A text cut off mid-line lacks its final newline and is refused, and so is any line after
        // "end".
        if (newline == std::string_view::npos || ended)
            return std::nullopt; // every line ends, and nothing follows the last
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (first) {
            if (line != kFirstLine && line != kFirstLineV1)
                return std::nullopt;
            encoded = line == kFirstLine;
            first = false;
            continue;
        }
        if (line == kLastLine) {
            ended = true;
            continue;
        }
        const std::string_view key = firstWord(line);
        if (key == "file") {
            // Version 1 names are taken as written, without decoding; a repeated file line
            // replaces the earlier one.
            std::optional<std::string> path = encoded ? decodePath(line) : std::string(line);
            if (!path)
                return std::nullopt;
            data.path = std::move(*path);
        } else if ((key == "untitled" || key == "suggest") && encoded) {
            std::optional<std::string> text = decodePath(line);
            if (!text)
                return std::nullopt;
            (key == "untitled" ? data.untitledName : data.suggestedPath) = std::move(*text);
        } else if (key == "content" && encoded) {
            // Size, then hash on the same line: "content 1024 " followed by sixteen hex digits.
            const auto size = numberOf64(firstWord(line));
            const auto hash = hashOf(line);
            if (!size || !hash)
                return std::nullopt;
            data.fileSize = *size;
            data.fileHash = *hash;
        } else if (key == "region") {
            const auto start = numberOf(line);
            if (!start)
                return std::nullopt;
            data.regionStart = *start;
        } else if (key == "tile") {
            const auto tile = numberOf(firstWord(line));
            const auto bytes = bytesOf(line);
            // Tile 0 is refused, and so is a line missing the number or the bytes.
            if (!tile || *tile == 0 || !bytes)
                return std::nullopt;
            data.tiles.emplace_back(*tile, *bytes);
        } else if (key == "box") {
            const auto box = numberOf(firstWord(line));
            const auto tile = numberOf(firstWord(line));
            const auto bytes = bytesOf(line);
            // Box numbers run from 0 to 3, as indexes into boxes and boxSeen.
            if (!box || *box > 3 || !tile || !bytes || boxSeen[*box])
                return std::nullopt;
            boxSeen[*box] = true;
            data.boxes[*box] = {*tile, *bytes};
        } else if (key == "project" && encoded && !data.project) {
            std::optional<std::string> project = decodePath(line);
            if (!project)
                return std::nullopt;
            data.project = std::move(*project);
        } else {
            return std::nullopt;
        }
    }
    // Exactly one of a file and an untitled document, and an untitled
    // document's bytes can only be told from others by their content.
    if (!ended || data.path.empty() == data.untitledName.empty())
        return std::nullopt;
    if (!data.untitledName.empty() && data.fileSize < 0)
        return std::nullopt;
    // A suggested save path belongs only to an untitled document; on a file's recovery it makes
    // the text invalid.
    if (data.untitledName.empty() && !data.suggestedPath.empty())
        return std::nullopt;
    return data;
}

} // namespace pw
