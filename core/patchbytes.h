#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pw {

/// How many leading bytes a and b share, up to length: a word at a time, since
/// most of a ROM is unchanged between the two files of a patch.
inline std::size_t CommonPrefix(const std::uint8_t* a, const std::uint8_t* b, std::size_t length)
{
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= length; i += sizeof(std::uint64_t)) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little)
                return i + std::size_t(std::countr_zero(x ^ y)) / 8;
            break;
        }
    }
    while (i < length && a[i] == b[i])
        ++i;
    return i;
}

} // namespace pw
