#pragma once

#include "stream.h"

#include <QFile>
#include <QString>

#include <sys/types.h>

namespace pw {

/// A binary stream on a file opened for reading and writing, whose flush also
/// pushes the data to the disk (fsync): a save is reported only once it is there.
class FileStream : public BinaryStream {
public:
    FileStream() = default;

    /// Opens an existing file for reading and writing; never creates one.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

    std::int64_t size() override;
    bool seek(std::int64_t position) override;
    std::int64_t read(std::uint8_t* data, std::int64_t length) override;
    bool write(const std::uint8_t* data, std::int64_t length) override;
    bool flush() override;
    std::string errorString() const override;

    /// Whether the path still names the file that this stream has open (it may
    /// have been deleted or replaced by another program since).
    bool pathStillNamesOpenFile() const;

private:
    QFile m_file;
    QString m_error;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

/// True when the file exists but this user cannot change it: not writable, on a
/// read-only file system, or marked immutable.
bool isLocked(const QString& path);

} // namespace pw
