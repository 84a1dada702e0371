#include "signalwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pw {

namespace {

// The handler may do almost nothing: it hands the signal's number to the event
// loop through a socket (the classic self-pipe).
int g_sockets[2] = {-1, -1};

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_sockets[0], &number, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (g_sockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sockets) != 0)
        return;
    ::fcntl(g_sockets[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    catchSignals();
}

void SignalWatcher::catchSignals()
{
    if (g_sockets[0] < 0)
        return;
    struct sigaction action { };
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
}

void SignalWatcher::endAsSignalled(int signal)
{
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    // A signal that does not end a process by default (none of ours).
    ::_exit(128 + signal);
}

void SignalWatcher::readSignal()
{
    unsigned char number = 0;
    if (::read(g_sockets[1], &number, 1) == 1)
        emit endRequested(number);
}

} // namespace pw
