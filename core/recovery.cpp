#include "recovery.h"

#include <charconv>

namespace pw {

namespace {

constexpr std::string_view kFirstLine = "pixelwren-recovery 1";
constexpr std::string_view kLastLine = "end";
constexpr char kHex[] = "0123456789abcdef";

std::string hexOf(const TileBytes& bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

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

std::optional<std::int32_t> numberOf(std::string_view text)
{
    std::int32_t value = 0;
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
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return word;
}

} // namespace

std::string FormatRecovery(const RecoveryData& data)
{
    std::string text(kFirstLine);
    text += "\nfile " + data.path + "\n";
    if (data.regionStart >= 0)
        text += "region " + std::to_string(data.regionStart) + "\n";
    for (const auto& [tile, bytes] : data.tiles)
        text += "tile " + std::to_string(tile) + " " + hexOf(bytes) + "\n";
    for (std::size_t b = 0; b < data.boxes.size(); ++b)
        text += "box " + std::to_string(b) + " " + std::to_string(data.boxes[b].tile) + " "
                + hexOf(data.boxes[b].pixels) + "\n";
    text += kLastLine;
    text += "\n";
    return text;
}

std::optional<RecoveryData> ParseRecovery(std::string_view text)
{
    RecoveryData data;
    bool first = true;
    bool ended = false;
    std::array<bool, 4> boxSeen{};
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos || ended)
            return std::nullopt; // every line ends, and nothing follows the last
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (first) {
            if (line != kFirstLine)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line == kLastLine) {
            ended = true;
            continue;
        }
        const std::string_view key = firstWord(line);
        if (key == "file") {
            data.path = std::string(line);
        } else if (key == "region") {
            const auto start = numberOf(line);
            if (!start)
                return std::nullopt;
            data.regionStart = *start;
        } else if (key == "tile") {
            const auto tile = numberOf(firstWord(line));
            const auto bytes = bytesOf(line);
            if (!tile || *tile == 0 || !bytes)
                return std::nullopt;
            data.tiles.emplace_back(*tile, *bytes);
        } else if (key == "box") {
            const auto box = numberOf(firstWord(line));
            const auto tile = numberOf(firstWord(line));
            const auto bytes = bytesOf(line);
            if (!box || *box > 3 || !tile || !bytes || boxSeen[*box])
                return std::nullopt;
            boxSeen[*box] = true;
            data.boxes[*box] = {*tile, *bytes};
        } else {
            return std::nullopt;
        }
    }
    if (!ended || data.path.empty())
        return std::nullopt;
    return data;
}

} // namespace pw
