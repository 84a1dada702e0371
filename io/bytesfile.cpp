/*
 * Reads a whole regular file into memory under a size cap, and writes a span of bytes as a new
 * file through WriteNewFile.
 */
#include "bytesfile.h"

#include "fileaccess.h"
#include "savefile.h"

#include <QFile>

namespace pw {

Result<std::vector<std::uint8_t>> ReadFileBytes(const QString& path, std::int64_t maxBytes)
{
    QFile file;
    // A pipe or a device would never end, or never answer.
    if (Status opened = OpenRegularFile(path, file, true); !opened)
        return {std::move(opened)};
    const qint64 size = file.size();
    // Checked on the reported size before any memory is allocated.
    if (size > maxBytes)
        return {Status::failure(Status::Code::FileTooLarge, {size})};
    Result<std::vector<std::uint8_t>> read;
    std::vector<std::uint8_t>& bytes = read.value;
    bytes.resize(std::size_t(size));
    qint64 done = 0;
    // A read may return fewer bytes than asked, so it is repeated until the file is read through.
    while (done < size) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n < 0)
            return {Status::failure(Status::Code::FileNotRead, file.errorString().toStdString())};
        if (n == 0)
            break; // cut short meanwhile: what is there is the file
        done += n;
    }
    // If the file shrank after its size was taken, for example 100 bytes reported but only 60 read
    // before end of file, the result keeps just the 60.
    bytes.resize(std::size_t(done));
    return read;
}

Status WriteFileBytes(const QString& path, std::span<const std::uint8_t> bytes)
{
    return WriteNewFile(path, [bytes](BinaryStream& out) {
        // Empty input writes nothing and still succeeds, which leaves an empty file.
        if (!bytes.empty() && !out.write(bytes.data(), std::int64_t(bytes.size())))
            return Status::failure(Status::Code::FileNotWritten, out.errorString());
        return Status::success();
    });
}

} // namespace pw
