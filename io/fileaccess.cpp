#include "fileaccess.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

std::string systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code)).toStdString();
}

Status notOpened(int code)
{
    return Status::failure(Status::Code::FileNotOpened, systemReason(code));
}

} // namespace

FileKind FileKindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Special;
}

Status NotRegular(Status::Code code, mode_t mode)
{
    return Status::failure(code, {static_cast<std::int64_t>(FileKindOf(mode))});
}

Status OpenRegularFile(const QString& path, QFile& file, bool unbuffered)
{
    const QByteArray name = encodeFileName(path);
    // Looked at before opening, since opening some devices already does
    // something; checked again on the open file in case it was swapped in
    // between. O_NONBLOCK keeps a pipe without a writer from holding us up.
    struct stat info { };
    if (::stat(name.constData(), &info) != 0)
        return notOpened(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(Status::Code::FileNotOpened, info.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return notOpened(errno);
    Status status;
    if (::fstat(fd, &info) != 0)
        status = notOpened(errno);
    else if (!S_ISREG(info.st_mode))
        status = NotRegular(Status::Code::FileNotOpened, info.st_mode);
    const int flags = status ? ::fcntl(fd, F_GETFL) : -1;
    if (status && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        status = notOpened(errno);
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (unbuffered)
        mode |= QIODevice::Unbuffered;
    if (status && !file.open(fd, mode, QFileDevice::AutoCloseHandle))
        status = Status::failure(Status::Code::FileNotOpened, file.errorString().toStdString());
    if (!status && !file.isOpen())
        ::close(fd);
    return status;
}

bool pathExists(const QString& path)
{
    // Any other failure (no permission to look) means something may be there,
    // and reading it will say what is wrong.
    struct stat info { };
    return ::stat(encodeFileName(path).constData(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

QString WriteTarget(const QString& path)
{
    QString current = absoluteFileName(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QByteArray name = encodeFileName(current);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(name.constData(), target, sizeof target);
        if (length < 0 || std::size_t(length) >= sizeof target)
            return current;
        const QString next = decodeFileName(QByteArray(target, length));
        // A relative link is relative to the folder that holds it.
        current = QDir::cleanPath(
            next.startsWith(QLatin1Char('/')) ? next : current.left(current.lastIndexOf(QLatin1Char('/')) + 1) + next);
    }
    return current;
}

Status WriteTargetProblem(const QString& target)
{
    using Code = Status::Code;
    struct stat info { };
    if (::lstat(encodeFileName(target).constData(), &info) != 0)
        return errno == ENOENT ? Status::success() : Status::failure(Code::SaveRefused, systemReason(errno));
    if (S_ISLNK(info.st_mode))
        return Status::failure(Code::SaveRefused, systemReason(ELOOP));
    if (!S_ISREG(info.st_mode))
        return NotRegular(Code::SaveRefused, info.st_mode);
    return Status::success();
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(encodeFileName(a).constData(), &first) == 0 && ::stat(encodeFileName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace pw
