#include "filelimits.h"

#include <QProcess>

#include <unistd.h>

namespace pw {

bool runAsRoot()
{
    return ::geteuid() == 0;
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
