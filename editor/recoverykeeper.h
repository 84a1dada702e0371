#pragma once

#include "recovery.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

namespace pw {

class TileDocument;

/// Keeps the unsaved work of the open file in the user's state folder, a few
/// seconds after each edit, so that a crash or a kill loses at most those
/// seconds. The file is removed once nothing is unsaved. Each running instance
/// keeps its own recovery (the process id is in its name) and holds a lock
/// while it runs, so that another instance on the same file neither removes
/// it nor offers it while its owner still runs.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 3000;
    /// How long a recovery the user declined is kept before it is removed.
    static constexpr int kDiscardedDays = 7;

    /// A recovery left by an instance that has ended.
    struct Found {
        QString path;
        RecoveryData data;
    };

    explicit RecoveryKeeper(TileDocument& document, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    /// The folder of recovery files: pixelwren/recovery in the XDG state folder.
    static QString folder();
    /// Where this instance keeps the work on the file at filePath.
    static QString pathFor(const QString& filePath);
    /// Every whole recovery of the file at filePath whose instance has ended,
    /// oldest first; its own recoveries are not ones this instance still runs.
    static std::vector<Found> findAll(const QString& filePath);
    /// Moves a recovery aside as a dated copy in the same folder, removed
    /// after kDiscardedDays; the copy's path, or an empty string when it could
    /// not be moved (it is then removed).
    static QString setAside(const QString& recoveryPath, const QDateTime& now = QDateTime::currentDateTime());
    /// Removes the copies set aside more than kDiscardedDays before now.
    static void removeOldCopies(const QDateTime& now = QDateTime::currentDateTime());

    /// Writes the unsaved work now, or removes the recovery when there is none;
    /// false when writing failed.
    bool writeNow();
    /// Removes the recovery of the open file.
    void remove();
    /// Whether a write is due.
    bool pending() const { return m_timer.isActive(); }

signals:
    /// The work could not be kept (told once a run): a crash would lose it.
    void notProtected(const QString& folder, const QString& why);

private:
    void schedule();
    bool lock();
    bool write(const QByteArray& text, QString& why);

    TileDocument& m_doc;
    QTimer m_timer;
    int m_lockFd = -1;
    QString m_lockPath;
    bool m_toldNotProtected = false;
};

} // namespace pw
