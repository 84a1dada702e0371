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

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

} // namespace

QString NotRegularReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    return QStringLiteral("it is %1, not a regular file").arg(kindOf(mode));
}

QString OpenRegularFile(const QString& path, QFile& file, bool unbuffered)
{
    const QByteArray name = encodeFileName(path);
    // Looked at before opening, since opening some devices already does
    // something; checked again on the open file in case it was swapped in
    // between. O_NONBLOCK keeps a pipe without a writer from holding us up.
    struct stat info { };
    if (::stat(name.constData(), &info) != 0)
        return systemReason(errno);
    if (QString why = NotRegularReason(info.st_mode); !why.isEmpty())
        return why;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    QString why;
    if (::fstat(fd, &info) != 0)
        why = systemReason(errno);
    else
        why = NotRegularReason(info.st_mode);
    const int flags = why.isEmpty() ? ::fcntl(fd, F_GETFL) : -1;
    if (why.isEmpty() && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        why = systemReason(errno);
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (unbuffered)
        mode |= QIODevice::Unbuffered;
    if (why.isEmpty() && !file.open(fd, mode, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    if (!why.isEmpty() && !file.isOpen())
        ::close(fd);
    return why;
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

QString WriteTargetProblem(const QString& target)
{
    struct stat info { };
    if (::lstat(encodeFileName(target).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    if (S_ISLNK(info.st_mode))
        return systemReason(ELOOP);
    return NotRegularReason(info.st_mode);
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first { };
    struct stat second { };
    return ::stat(encodeFileName(a).constData(), &first) == 0 && ::stat(encodeFileName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace pw
