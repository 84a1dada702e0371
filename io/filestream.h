#pragma once

#include "stream.h"

#include <QFile>
#include <QString>

#include <sys/types.h>

namespace pw {

/// A binary stream over an open Qt file (a QFile, or the QSaveFile of a copy).
/// Every step reports its own failure, with the system's reason in errorString().
class DeviceStream : public BinaryStream {
public:
    /// The device must be open, unbuffered, and outlive the stream.
    explicit DeviceStream(QFileDevice* device) : m_device(device) { }

    std::int64_t size() override;
    bool seek(std::int64_t position) override;
    std::int64_t read(std::uint8_t* data, std::int64_t length) override;
    bool write(const std::uint8_t* data, std::int64_t length) override;
    /// Also pushes the file to the disk (fsync): a save is reported only once it is there.
    bool flush() override;
    std::string errorString() const override;

protected:
    void fail(const QString& why) { m_error = why; }
    void failFromErrno();

private:
    QFileDevice* m_device;
    QString m_error;
};

/// The stream on the open ROM or CHR file, opened for reading and writing.
class FileStream : public DeviceStream {
public:
    FileStream() : DeviceStream(&m_file) { }

    /// Opens an existing regular file for reading and writing, or for reading
    /// only; never creates one. FileNotOpened when it cannot, with the system's
    /// reason or what the path holds instead.
    Status open(const QString& path, bool readOnly = false);
    bool isReadOnly() const { return m_readOnly; }
    /// False when closing reported an error.
    bool close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }

    /// Whether path names the file this stream has open, however it is spelt
    /// (another link, a symbolic link, a relative path).
    bool isOpenFile(const QString& path) const;
    /// Whether the path it was opened by still names the open file, as this
    /// stream left it (another program may have deleted or replaced it since, or
    /// rewritten it in place).
    bool pathStillNamesOpenFile() const;

    /// Also notes the file's state, so that this stream's own writes, whole or
    /// failed, never count as another program's.
    bool write(const std::uint8_t* data, std::int64_t length) override;

private:
    /// The length and modification time of the open file, as fstat tells them.
    struct State {
        std::int64_t size = -1;
        std::int64_t modifiedSec = 0;
        long modifiedNsec = 0;
        bool operator==(const State&) const = default;
    };
    State currentState() const;

    QFile m_file;
    QString m_path;
    bool m_readOnly = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    State m_state;
};

/// Which file a path names now and how it was last written: two equal states
/// of a path mean that nothing was done to the file in between.
struct PathState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSec = 0;
    long modifiedNsec = 0;
    bool operator==(const PathState&) const = default;
};
/// The state of path now, following symbolic links.
PathState StateOfPath(const QString& path);

/// True when the file exists but this user cannot change it: not writable, on a
/// read-only file system, or marked immutable.
bool isLocked(const QString& path);
/// Why a locked file cannot be changed; io/problems.h words it.
enum class FileLock { None, ReadOnlyMedium, Immutable, InUse, NoPermission };
/// What keeps the file at path from being changed; None when it can be, or is not there.
FileLock lockOf(const QString& path);

} // namespace pw
