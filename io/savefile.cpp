#include "savefile.h"

#include "fileaccess.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

Status failure(Status::Code step, const std::string& why)
{
    return Status::failure(step, why);
}

Status saveInPlace(const Document& document, FileStream& file)
{
    Status status = document.writeRegion(file);
    if (status && !file.flush())
        status = failure(Status::Code::SaveNotSynced, file.errorString());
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
    // Read as bytes, so that a name that is not text finds its own leftovers.
    const QString absolute = absoluteFileName(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QByteArray folder = encodeFileName(slash == 0 ? QStringLiteral("/") : absolute.left(slash));
    const QByteArray prefix = encodeFileName(SaveTempPrefix(absolute.mid(slash + 1)));
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Exactly our pattern: the prefix and the six characters mkstemp adds.
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix)
            && ::unlinkat(::dirfd(dir), name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

namespace {

/// Writes the whole file over the old one where it lies, then cuts it to the
/// new length: not crash-safe, but the file keeps its owner, its access list
/// and its attributes, which a new file could not be given.
Status writeWholeInPlace(const QByteArray& targetName, const std::function<Status(BinaryStream&)>& write)
{
    const int fd = ::open(targetName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(Status::Code::SaveInPlaceNotOpened, systemReason());
    struct stat info { };
    Status status;
    if (::fstat(fd, &info) != 0)
        status = failure(Status::Code::SaveNotExamined, systemReason());
    else if (!S_ISREG(info.st_mode))
        status = NotRegular(Status::Code::SaveRefused, info.st_mode);
    FdStream out(fd);
    if (status)
        status = write(out);
    const off_t length = status ? ::lseek(fd, 0, SEEK_CUR) : -1;
    if (status && (length < 0 || ::ftruncate(fd, length) != 0))
        status = failure(Status::Code::SaveLengthNotSet, systemReason());
    if (status && !out.flush())
        status = failure(Status::Code::SaveNotSynced, out.errorString());
    if (::close(fd) != 0 && status)
        status = failure(Status::Code::SaveInPlaceNotFinished, systemReason());
    return status;
}

/// Gives the new file every extended attribute of the old one, access lists
/// included (they are kept as attributes); false when one cannot be given.
bool copyAttributes(const QByteArray& from, int fd)
{
    ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> names(std::size_t(size) + 1, '\0');
    size = ::listxattr(from.constData(), names.data(), names.size() - 1);
    if (size < 0)
        return false;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        const ssize_t length = ::getxattr(from.constData(), name, nullptr, 0);
        if (length < 0)
            return false;
        std::vector<char> value(std::size_t(length) + 1);
        const ssize_t got = ::getxattr(from.constData(), name, value.data(), value.size() - 1);
        if (got < 0 || ::fsetxattr(fd, name, value.data(), std::size_t(got), 0) != 0)
            return false;
    }
    return true;
}

/// Makes the new file's owner, group, modes and attributes those of the old
/// one; the one that cannot be kept, if any.
Status keepWhoMayUse(const QByteArray& oldName, const struct stat& old, int fd)
{
    using Code = Status::Code;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return Status::failure(Code::PermissionsNotKept);
    // Changing the owner needs privileges: a file of the user's own is the usual case.
    [[maybe_unused]] const int changed = ::fchown(fd, old.st_uid, old.st_gid);
    struct stat now { };
    if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return Status::failure(Code::OwnerNotKept);
    // The owner change may have cleared set-id bits: the modes again.
    if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return Status::failure(Code::PermissionsNotKept);
    if (!copyAttributes(oldName, fd))
        return Status::failure(Code::AttributesNotKept);
    return Status::success();
}

/// Writes a new file and puts it in the old one's place; where it cannot take
/// that place without changing who may use it, fails saying why
/// (NotReplaceable) and leaves the old file as it is.
Status replaceFile(const QFileInfo& target, const std::function<Status(BinaryStream&)>& write)
{
    const QByteArray targetName = encodeFileName(target.absoluteFilePath());
    if (Status refused = WriteTargetProblem(target.absoluteFilePath()); !refused)
        return refused;
    struct stat old { };
    const bool existed = ::stat(targetName.constData(), &old) == 0;
    if (!existed) {
        // What the system would give a new file of ours.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        old.st_mode = S_IFREG | (0666 & ~mask);
    }
    QByteArray pattern = encodeFileName(target.absoluteDir().filePath(SaveTempPrefix(target.fileName())));
    pattern += "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (existed && (errno == EACCES || errno == EPERM || errno == EROFS))
            return Status::failure(Status::Code::FolderTakesNoNewFile);
        return failure(Status::Code::SaveNotCreated, systemReason());
    }
    FdStream out(fd);
    Status status = write(out);
    Status lost;
    if (status && existed)
        lost = keepWhoMayUse(targetName, old, fd);
    else if (status && ::fchmod(fd, old.st_mode & 07777) != 0)
        status = failure(Status::Code::SavePermissionsNotGiven, systemReason());
    if (status && lost && !out.flush())
        status = failure(Status::Code::SaveNotSynced, out.errorString());
    if (::close(fd) != 0 && status && lost)
        status = failure(Status::Code::SaveNotFinished, systemReason());
    int renameError = 0;
    if (status && lost && ::rename(pattern.constData(), targetName.constData()) != 0) {
        renameError = errno;
        status = failure(Status::Code::SaveNotPutInPlace, systemReason());
    }
    if (!status || !lost)
        ::unlink(pattern.constData());
    if (!lost)
        return lost;
    // A folder with the sticky bit (/tmp) lets only a file's owner replace it.
    struct stat folder { };
    if (existed && renameError == EPERM && ::stat(encodeFileName(target.absolutePath()).constData(), &folder) == 0
        && (folder.st_mode & S_ISVTX) != 0)
        return Status::failure(Status::Code::OnlyOwnerReplaces);
    if (!status)
        return status;
    syncFolder(encodeFileName(target.absolutePath()));
    return Status::success();
}

} // namespace

bool NotReplaceable(const Status& status)
{
    return status.code >= Status::Code::FolderTakesNoNewFile && status.code <= Status::Code::OnlyOwnerReplaces;
}

Status WriteNewFile(const QString& path, const std::function<Status(BinaryStream&)>& write)
{
    // Through a symbolic link, the file it points to is the one replaced,
    // even where that file does not exist yet.
    const QFileInfo target(WriteTarget(path));
    Status status = replaceFile(target, write);
    // Where no new file can take the old one's place without changing who may
    // use it, the old file is written where it lies.
    if (NotReplaceable(status))
        return writeWholeInPlace(encodeFileName(target.absoluteFilePath()), write);
    return status;
}

Result<SaveOutcome> SaveDocument(const Document& document, const QString& path, FileStream& file)
{
    // Until the tiles are written in place, a failure leaves the file as it was.
    Result<SaveOutcome> saved;
    const auto inPlace = [&] {
        saved.value.method = SaveMethod::InPlace;
        saved.status = saveInPlace(document, file);
        return saved;
    };
    const QString real = canonicalFileName(path);
    struct stat old { };
    if (::stat(encodeFileName(real.isEmpty() ? path : real).constData(), &old) != 0) {
        saved.status = failure(Status::Code::SaveNotExamined, systemReason());
        return saved;
    }
    // Other hard links would keep the old data if the name got a new file.
    if (old.st_nlink > 1)
        return inPlace();

    // Only the tiles are written in place: the rest of the file is as it is.
    Status status = replaceFile(QFileInfo(WriteTarget(path)),
                                [&document](BinaryStream& out) { return document.writeWhole(out); });
    if (NotReplaceable(status)) {
        saved.value.notReplaced = std::move(status);
        return inPlace();
    }
    if (status) {
        // The stream still reaches the old file, which no name leads to any more.
        file.close();
        if (!file.open(path))
            status = failure(Status::Code::SaveNotReopened, file.errorString());
    }
    saved.status = std::move(status);
    return saved;
}

} // namespace pw
