/*
 * Test helpers that go straight to the operating system: checking for root, making and re-checking
 * a named pipe or device link, running a child program, and capping written file sizes.
 * FileSizeLimit saves the old limit and SIGXFSZ handler when built and puts both back in lift,
 * which the destructor calls.
 */
#include "filelimits.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <unistd.h>

namespace pw {

bool runAsRoot()
{
    return ::geteuid() == 0;
}

bool makeSpecialFile(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QStringLiteral("named pipe"))
        return ::mkfifo(name.constData(), 0666) == 0;
    const QByteArray node = name + ".node";
    // Making a node needs privileges; when mknod fails, the link points at the system's null
    // device instead.
    const bool own = ::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    return ::symlink(own ? node.constData() : "/dev/null", name.constData()) == 0;
}

bool isSpecialFileStill(const QString& kind, const QString& path)
{
    struct stat info { };
    const QByteArray name = QFile::encodeName(path);
    if (kind == QStringLiteral("named pipe"))
        return ::lstat(name.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    // lstat sees the link itself and stat what it points at, so a device passes only while both
    // still hold.
    return ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) == 0
           && S_ISCHR(info.st_mode);
}

bool runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
    rlimit limit = m_old;
    // Only the soft limit moves and the hard one stays, so lift can raise the soft limit back
    // without privileges.
    limit.rlim_cur = bytes;
    m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    // The signal that comes with the failed write would end the test.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit()
{
    lift();
}

void FileSizeLimit::lift()
{
    if (m_ok)
        ::setrlimit(RLIMIT_FSIZE, &m_old);
    m_ok = false;
    if (m_oldHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_oldHandler);
    m_oldHandler = SIG_ERR;
}

} // namespace pw
