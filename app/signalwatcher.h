#pragma once

#include <QObject>

class QSocketNotifier;

namespace pw {

/// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal delivered by the event
/// loop, where it is safe to write files; and ignores SIGXFSZ, so that a write
/// past a file-size limit fails with an error the user is told about instead
/// of killing the program.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

    /// Takes the signals (again): for a test harness that put handlers of
    /// its own in place after the watcher was made.
    static void catchSignals();
    /// Ends the process at once as signal does by default, writing nothing.
    [[noreturn]] static void endAsSignalled(int signal);

signals:
    void endRequested(int signal);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace pw
