#include "stream.h"

#include "chr.h"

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
    if (end > m_bytes.size())
        m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_position, data, static_cast<std::size_t>(length));
    m_position += length;
    return true;
}

Status ReadRegion(BinaryStream& stream, std::int64_t position, std::int64_t length, std::vector<std::uint8_t>& out)
{
    out.assign(static_cast<std::size_t>(length), 0);
    if (length == 0)
        return Status::success();
    if (!stream.seek(position))
        return Status::failure("could not move to byte " + std::to_string(position) + ": " + stream.errorString());
    std::int64_t done = 0;
    while (done < length) {
        const std::int64_t n = stream.read(out.data() + done, length - done);
        if (n < 0)
            return Status::failure("could not read: " + stream.errorString());
        if (n == 0)
            break; // end of file: the rest stays zero
        done += n;
    }
    return Status::success();
}

Status WriteCHRData(BinaryStream& stream, const TileBank& bank, std::int32_t location)
{
    const std::vector<std::uint8_t> region = bank.encodeRegion();
    std::int64_t length = static_cast<std::int64_t>(region.size());
    if (length == 0)
        return Status::success();

    const std::int64_t fileSize = stream.size();
    if (fileSize < 0)
        return Status::failure("could not tell the file's length: " + stream.errorString());
    const std::int64_t inFile = std::clamp<std::int64_t>(fileSize - location, 0, length);
    if (inFile < length) {
        auto lastNonZero = std::find_if(region.rbegin(), region.rend() - inFile, [](std::uint8_t b) { return b != 0; });
        length = std::max<std::int64_t>(inFile, region.rend() - lastNonZero);
    }
    // A region that starts past the end leaves a gap that the system fills with
    // zeros: exactly what loading read there.
    if (length == 0)
        return Status::success();
    if (!stream.seek(location))
        return Status::failure("could not move to byte " + std::to_string(location) + ": " + stream.errorString());
    if (!stream.write(region.data(), length))
        return Status::failure("could not write the tiles: " + stream.errorString());
    return Status::success();
}

} // namespace pw
