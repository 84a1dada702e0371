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

signals:
    void endRequested(int signal);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace pw
