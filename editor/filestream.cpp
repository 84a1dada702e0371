/*
 * Gives a binary stream over an existing regular file that it opens for reading and writing,
 * passing reads, writes and seeks to QFile. The size comes from fstat on the open handle, and
 * flush hands Qt's buffer to the system and then fsyncs. Each failing method keeps a message in
 * m_error for errorString. open records the file's device and inode so that pathStillNamesOpenFile
 * can tell whether the path still names the same file. isLocked judges a path with access().
 */
#include "filestream.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

bool FileStream::open(const QString& path)
{
    m_file.setFileName(path);
    // ExistingOnly makes a missing path fail here rather than be created as an empty file.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    struct stat info {};
    // Checked on the handle, so the test applies to the file actually opened, not to whatever the
    // path names later.
    if (::fstat(m_file.handle(), &info) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_file.close();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // A device or pipe could block forever or never end.
        m_error = QStringLiteral("it is not a regular file");
        m_file.close();
        return false;
    }
    // Device and inode together identify the file; pathStillNamesOpenFile compares the path's
    // current pair against these.
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return true;
}

void FileStream::close()
{
    m_file.close();
}

std::int64_t FileStream::size()
{
    struct stat info {};
    // Asked of the open handle on each call, so a size changed by another program shows; -1
    // signals failure.
    if (::fstat(m_file.handle(), &info) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    return info.st_size;
}

bool FileStream::seek(std::int64_t position)
{
    if (m_file.seek(position))
        return true;
    m_error = m_file.errorString();
    return false;
}

std::int64_t FileStream::read(std::uint8_t* data, std::int64_t length)
{
    const qint64 n = m_file.read(reinterpret_cast<char*>(data), length);
    if (n < 0)
        m_error = m_file.errorString();
    return n;
}

bool FileStream::write(const std::uint8_t* data, std::int64_t length)
{
    const qint64 n = m_file.write(reinterpret_cast<const char*>(data), length);
    if (n == length)
        return true;
    m_error = m_file.errorString();
    return false;
}

bool FileStream::flush()
{
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    // QFile::flush only passes the buffered bytes to the system; fsync waits until they reach the
    // disk, so true means the data is stored.
    if (::fsync(m_file.handle()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

std::string FileStream::errorString() const
{
    return m_error.toStdString();
}

bool FileStream::pathStillNamesOpenFile() const
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(m_file.fileName());
    // A path that no longer resolves, after a deletion or any stat error, counts as not naming the
    // open file.
    if (::stat(name.constData(), &info) != 0)
        return false;
    return info.st_dev == m_device && info.st_ino == m_inode;
}

bool isLocked(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A missing file is not locked; LoadData then reports it with its own message.
    if (::access(name.constData(), F_OK) != 0)
        return false;
    if (::access(name.constData(), W_OK) == 0)
        return false;
    // Not writable by this user, on a read-only file system, or immutable.
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

} // namespace pw
