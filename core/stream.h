#pragma once

#include "status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pw {

/// A random-access binary stream on an open file. The seam through which tiles are
/// read and written, so that tests and fuzzers can run on memory or inject faults.
class BinaryStream {
public:
    virtual ~BinaryStream() = default;

    virtual std::int64_t size() = 0;
    virtual bool seek(std::int64_t position) = 0;
    /// Reads up to length bytes; returns how many were read, or -1 on error.
    virtual std::int64_t read(std::uint8_t* data, std::int64_t length) = 0;
    /// Writes all length bytes or fails.
    virtual bool write(const std::uint8_t* data, std::int64_t length) = 0;
    /// Pushes buffered data to the file and the file to the disk.
    virtual bool flush() = 0;
    /// The reason for the last failure, in words for the user.
    virtual std::string errorString() const = 0;
};

/// A stream over memory, growing on writes past its end.
class MemoryStream : public BinaryStream {
public:
    explicit MemoryStream(std::vector<std::uint8_t> bytes = {}) : m_bytes(std::move(bytes)) { }

    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }
    bool seek(std::int64_t position) override;
    std::int64_t read(std::uint8_t* data, std::int64_t length) override;
    bool write(const std::uint8_t* data, std::int64_t length) override;
    bool flush() override { return true; }
    std::string errorString() const override { return {}; }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_position = 0;
};

} // namespace pw
