#include "filestream.h"

#include "fileaccess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

void DeviceStream::failFromErrno()
{
    m_error = QString::fromLocal8Bit(std::strerror(errno));
}

std::int64_t DeviceStream::size()
{
    // Asked of the file itself, so it is right whatever the device has buffered.
    struct stat info { };
    if (::fstat(m_device->handle(), &info) != 0) {
        failFromErrno();
        return -1;
    }
    return info.st_size;
}

bool DeviceStream::seek(std::int64_t position)
{
    if (m_device->seek(position))
        return true;
    m_error = m_device->errorString();
    return false;
}

std::int64_t DeviceStream::read(std::uint8_t* data, std::int64_t length)
{
    const qint64 n = m_device->read(reinterpret_cast<char*>(data), length);
    if (n < 0)
        m_error = m_device->errorString();
    return n;
}

bool DeviceStream::write(const std::uint8_t* data, std::int64_t length)
{
    // An unbuffered write can stop part way (a disk that fills up); writing the
    // rest either goes on or brings out the system's reason.
    std::int64_t done = 0;
    while (done < length) {
        const qint64 n = m_device->write(reinterpret_cast<const char*>(data + done), length - done);
        if (n <= 0) {
            m_error = m_device->errorString();
            return false;
        }
        done += n;
    }
    return true;
}

bool DeviceStream::flush()
{
    if (!m_device->flush()) {
        m_error = m_device->errorString();
        return false;
    }
    if (::fsync(m_device->handle()) != 0) {
        failFromErrno();
        return false;
    }
    return true;
}

std::string DeviceStream::errorString() const
{
    return m_error.toStdString();
}

Status FileStream::open(const QString& path, bool readOnly)
{
    m_path = path;
    m_readOnly = readOnly;
    const auto failed = [this](Status status) {
        fail(QString::fromStdString(status.reason));
        return status;
    };
    const auto failedFromErrno = [&failed] {
        return failed(
            Status::failure(Status::Code::FileNotOpened, QString::fromLocal8Bit(std::strerror(errno)).toStdString()));
    };
    // Looked at first and opened without waiting, so that a pipe or a device
    // never holds the program up; then checked again on what was opened, in
    // case it was swapped in between.
    const QByteArray name = encodeFileName(path);
    struct stat info { };
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return failed(NotRegular(Status::Code::FileNotOpened, info.st_mode));
    const int fd = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedFromErrno();
    Status status;
    if (::fstat(fd, &info) != 0)
        status = failedFromErrno();
    else if (!S_ISREG(info.st_mode))
        status = failed(NotRegular(Status::Code::FileNotOpened, info.st_mode));
    const int flags = status ? ::fcntl(fd, F_GETFL) : -1;
    if (status && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        status = failedFromErrno();
    // Unbuffered, so that a write that fails says so at once instead of at some
    // later flush, and nothing of a failed save lingers in a buffer.
    const QIODevice::OpenMode mode = readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (status && !m_file.open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        status = failed(Status::failure(Status::Code::FileNotOpened, m_file.errorString().toStdString()));
    if (!status) {
        ::close(fd); // never handed to the file, which takes it only on success
        return status;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_state = currentState();
    return status;
}

FileStream::State FileStream::currentState() const
{
    struct stat info { };
    if (!m_file.isOpen() || ::fstat(m_file.handle(), &info) != 0)
        return {};
    return {info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

bool FileStream::write(const std::uint8_t* data, std::int64_t length)
{
    const bool written = DeviceStream::write(data, length);
    m_state = currentState();
    return written;
}

bool FileStream::pathStillNamesOpenFile() const
{
    // The length and modification time catch a rewrite in place (cp onto the
    // file, a build writing its output), which keeps the same inode.
    return isOpenFile(path()) && currentState() == m_state;
}

bool FileStream::close()
{
    if (!m_file.isOpen())
        return true;
    m_file.close();
    if (m_file.error() == QFileDevice::NoError)
        return true;
    fail(m_file.errorString());
    return false;
}

bool FileStream::isOpenFile(const QString& path) const
{
    if (!m_file.isOpen())
        return false;
    struct stat info { };
    const QByteArray name = encodeFileName(path);
    if (::stat(name.constData(), &info) != 0)
        return false;
    return info.st_dev == m_device && info.st_ino == m_inode;
}

FileLock lockOf(const QString& path)
{
    const QByteArray name = encodeFileName(path);
    if (::access(name.constData(), F_OK) != 0 || ::access(name.constData(), W_OK) == 0)
        return FileLock::None;
    switch (errno) {
    case EROFS: return FileLock::ReadOnlyMedium;
    case EPERM: return FileLock::Immutable;
    case ETXTBSY: return FileLock::InUse;
    default: return FileLock::NoPermission;
    }
}

PathState StateOfPath(const QString& path)
{
    struct stat info { };
    if (::stat(encodeFileName(path).constData(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

bool isLocked(const QString& path)
{
    const QByteArray name = encodeFileName(path);
    if (::access(name.constData(), F_OK) != 0)
        return false;
    if (::access(name.constData(), W_OK) == 0)
        return false;
    // Not writable by this user, on a read-only file system, or immutable.
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

} // namespace pw
