#include "savefile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

std::string systemReason()
{
    return std::strerror(errno);
}

/// A stream over a file descriptor that this code owns.
class FdStream : public BinaryStream {
public:
    explicit FdStream(int fd) : m_fd(fd) { }

    std::int64_t size() override
    {
        struct stat info { };
        return ::fstat(m_fd, &info) == 0 ? info.st_size : fail();
    }
    bool seek(std::int64_t position) override { return ::lseek(m_fd, position, SEEK_SET) >= 0 || fail() > 0; }
    std::int64_t read(std::uint8_t* data, std::int64_t length) override
    {
        const ssize_t n = ::read(m_fd, data, std::size_t(length));
        return n >= 0 ? n : fail();
    }
    bool write(const std::uint8_t* data, std::int64_t length) override
    {
        std::int64_t done = 0;
        while (done < length) {
            const ssize_t n = ::write(m_fd, data + done, std::size_t(length - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = ENOSPC;
                fail();
                return false;
            }
            done += n;
        }
        return true;
    }
    bool flush() override { return ::fsync(m_fd) == 0 || fail() > 0; }
    std::string errorString() const override { return m_error; }

private:
    std::int64_t fail()
    {
        m_error = systemReason();
        return -1;
    }

    int m_fd;
    std::string m_error;
};

Status failure(const char* what, const std::string& why)
{
    return Status::failure(std::string(what) + ": " + why);
}

Status saveInPlace(const Document& document, FileStream& file)
{
    Status status = document.writeRegion(file);
    if (status && !file.flush())
        status = failure("could not write the data to the disk", file.errorString());
    return status;
}

/// Syncs a folder, so that a rename in it survives a power cut.
bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

QString SaveTempPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".pixelwren-save-");
}

int RemoveSaveLeftovers(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QString prefix = SaveTempPrefix(info.fileName());
    int removed = 0;
    const QStringList names = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // Exactly our pattern: the prefix and the six characters mkstemp adds.
        if (name.size() == prefix.size() + 6 && folder.remove(name))
            ++removed;
    }
    return removed;
}

Status WriteNewFile(const QString& path, const std::function<Status(BinaryStream&)>& write, bool* folderRefused)
{
    if (folderRefused)
        *folderRefused = false;
    // Through a symbolic link, the file it points to is the one replaced.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QFileInfo target(real.isEmpty() ? path : real);
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    struct stat old { };
    const bool existed = ::stat(targetName.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return failure("could not create the new file", std::strerror(EISDIR));
    // Something else that is not a file (a pipe, say) is replaced like any file
    // the user chose to overwrite.
    mode_t mode = 0;
    if (existed && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        // What the system would give a new file of ours.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    QByteArray pattern = QFile::encodeName(target.absoluteDir().filePath(SaveTempPrefix(target.fileName())));
    pattern += "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (folderRefused)
            *folderRefused = errno == EACCES || errno == EPERM || errno == EROFS;
        return failure("could not create the new file", systemReason());
    }
    FdStream out(fd);
    Status status = write(out);
    if (status && ::fchmod(fd, mode) != 0)
        status = failure("could not give the new file its permissions", systemReason());
    if (status && existed && S_ISREG(old.st_mode)) {
        // Keeping the owner may need privileges; a file of the user's own is the usual case.
        [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    }
    if (status && !out.flush())
        status = failure("could not write the data to the disk", out.errorString());
    if (::close(fd) != 0 && status)
        status = failure("could not finish the new file", systemReason());
    if (status && ::rename(pattern.constData(), targetName.constData()) != 0)
        status = failure("could not put the new file in place", systemReason());
    if (!status) {
        ::unlink(pattern.constData());
        return status;
    }
    syncFolder(QFile::encodeName(target.absolutePath()));
    return Status::success();
}

Status SaveDocument(const Document& document, const QString& path, FileStream& file, SaveMethod* method)
{
    // Until the tiles are written in place, a failure leaves the file as it was.
    if (method)
        *method = SaveMethod::Replaced;
    const auto inPlace = [&] {
        if (method)
            *method = SaveMethod::InPlace;
        return saveInPlace(document, file);
    };
    const QString real = QFileInfo(path).canonicalFilePath();
    struct stat old { };
    if (::stat(QFile::encodeName(real.isEmpty() ? path : real).constData(), &old) != 0)
        return failure("could not look at the file", systemReason());
    // Other hard links would keep the old data if the name got a new file.
    if (old.st_nlink > 1)
        return inPlace();

    bool folderRefused = false;
    Status status = WriteNewFile(
        path, [&document](BinaryStream& out) { return document.writeWhole(out); }, &folderRefused);
    // A folder that takes no new file: the file itself may still be writable.
    if (!status && folderRefused)
        return inPlace();
    if (!status)
        return status;
    // The stream still reaches the old file, which no name leads to any more.
    file.close();
    if (!file.open(path))
        return failure("the tiles were saved, but the file could not be opened again", file.errorString());
    return Status::success();
}

} // namespace pw
