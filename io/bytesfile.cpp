#include "bytesfile.h"

#include "fileaccess.h"
#include "savefile.h"

#include <QFile>

namespace pw {

Status ReadFileBytes(const QString& path, std::vector<std::uint8_t>& bytes, std::int64_t maxBytes)
{
    bytes.clear();
    QFile file;
    // A pipe or a device would never end, or never answer.
    if (Status opened = OpenRegularFile(path, file, true); !opened)
        return opened;
    const qint64 size = file.size();
    if (size > maxBytes)
        return Status::failure(Status::Code::FileTooLarge, {size});
    bytes.resize(std::size_t(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n < 0)
            return Status::failure(Status::Code::FileNotRead, file.errorString().toStdString());
        if (n == 0)
            break; // cut short meanwhile: what is there is the file
        done += n;
    }
    bytes.resize(std::size_t(done));
    return Status::success();
}

Status WriteFileBytes(const QString& path, std::span<const std::uint8_t> bytes)
{
    return WriteNewFile(path, [bytes](BinaryStream& out) {
        if (!bytes.empty() && !out.write(bytes.data(), std::int64_t(bytes.size())))
            return Status::failure(Status::Code::FileNotWritten, out.errorString());
        return Status::success();
    });
}

} // namespace pw
