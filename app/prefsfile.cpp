#include "prefsfile.h"

#include "fileaccess.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString userConfigFolder()
{
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    // The root folder is where an unset HOME would lead: never a home of its own.
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home) || QDir::cleanPath(home) == QStringLiteral("/") || !QFileInfo(home).isDir())
        return {};
    return QDir(QDir::cleanPath(home)).filePath(QStringLiteral(".config"));
}

QString notRegularFile(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return messages::notRegularFile(FileKindOf(info.st_mode));
}

PrefsText readPrefsText(const QString& path, qint64 limit)
{
    // Looked at before opening, since opening some devices already does
    // something; and checked again on the open file in case it was swapped
    // in between. O_NONBLOCK keeps a pipe without a writer from holding up
    // the start.
    if (const QString problem = notRegularFile(path); !problem.isEmpty())
        return {{}, problem};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, systemError(errno)};
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return {{}, systemError(code)};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {{}, messages::notRegularFile(FileKindOf(info.st_mode))};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {{}, file.errorString()};
    }
    PrefsText result{file.read(limit), {}};
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return result;
}

} // namespace pw
