/*
 * MemoryStream's seek, read and write over a byte vector: the position may lie past the end, reads
 * stop at the end, and writes grow the vector to reach theirs.
 */
#include "stream.h"

#include <algorithm>
#include <cstring>

namespace pw {

bool MemoryStream::seek(std::int64_t position)
{
    if (position < 0)
        return false;
    m_position = position;
    return true;
}

std::int64_t MemoryStream::read(std::uint8_t* data, std::int64_t length)
{
    // Seek allows positions past the end, so this clamps at 0: size 10 at position 12 reads
    // nothing and returns 0.
    const std::int64_t available = std::max<std::int64_t>(0, size() - m_position);
    const std::int64_t n = std::min(length, available);
    if (n > 0)
        std::memcpy(data, m_bytes.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

bool MemoryStream::write(const std::uint8_t* data, std::int64_t length)
{
    const auto end = static_cast<std::size_t>(m_position + length);
    // Growing fills any gap before the position with zero bytes.
    if (end > m_bytes.size())
        m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_position, data, static_cast<std::size_t>(length));
    m_position += length;
    return true;
}

} // namespace pw
