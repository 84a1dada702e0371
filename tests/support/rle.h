#pragma once

// An RLE reader as a NES program's unpacker works, to check what EncodeRle
// writes: Pixelwren itself never reads RLE (header only: the picture tests and
// the screen fuzzer link nothing else).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pw::rle {

/// The data of an RLE stream (see EncodeRle), or nullopt for one that is cut
/// short or repeats before any byte.
inline std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> stream)
{
    constexpr std::uint8_t kEnd = 0;
    if (stream.empty())
        return std::nullopt;
    const std::uint8_t tag = stream[0];
    std::vector<std::uint8_t> out;
    std::optional<std::uint8_t> last;
    for (std::size_t i = 1; i < stream.size(); ++i) {
        if (stream[i] != tag) {
            last = stream[i];
            out.push_back(stream[i]);
            continue;
        }
        if (i + 1 >= stream.size())
            return std::nullopt;
        const std::uint8_t count = stream[++i];
        if (count == kEnd)
            return out;
        if (!last)
            return std::nullopt;
        out.insert(out.end(), count, *last);
    }
    return std::nullopt;
}

} // namespace pw::rle
