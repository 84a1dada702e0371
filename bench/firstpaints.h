#pragma once
// How both start-up probes end: once both of their windows have had a paint.
// Started by startup_clock, they also print on standard output how long that
// took since the clock started them, so that the figure is start-up only: the
// teardown after it is timed apart.

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pw::bench {

/// Both windows have painted: report, and end the event loop once the paint
/// pass under way (the children, the flush) has finished.
inline void bothWindowsPainted()
{
    if (const char* start = std::getenv("PW_BENCH_START_NS")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        std::printf("first-paints-ns %lld\n", ns - std::atoll(start));
        std::fflush(stdout);
    }
    // exit(), not quit(): quit() first asks every window to close, and the
    // editor's tile browser refuses. Again on every pass of the event loop:
    // an exit that a nested loop (a message box) takes ends only that loop.
    auto* ending = new QTimer(qApp);
    QObject::connect(ending, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    ending->start(0);
}

} // namespace pw::bench
