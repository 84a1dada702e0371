#pragma once

#include "recovery.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

namespace pw {

class Document;
class TileDocument;

/// Keeps the unsaved work of the open file in the user's state folder, a few
/// seconds after each edit, so that a crash or a kill loses at most those
/// seconds. The file is removed once nothing is unsaved. Each running instance
/// keeps its own recovery (the process id is in its name) and holds a lock
/// while it runs, so that another instance on the same file neither removes
/// it nor offers it while its owner still runs. A document with no file behind
/// it (untitled) has its bytes kept once, beside its recovery.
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
    /// Where this instance keeps the work on an untitled document.
    static QString untitledPath();
    /// Where the bytes of the untitled document kept at recoveryPath are.
    static QString basePathOf(const QString& recoveryPath);
    /// Removes the recovery at recoveryPath and the bytes kept with it; an
    /// empty path removes nothing.
    static void removeKept(const QString& recoveryPath);
    /// Every whole recovery of an untitled document whose instance has ended,
    /// oldest first.
    static std::vector<Found> findUntitled();
    /// The untitled document kept as found, read into document as it was
    /// opened; false, with why in words for the user, when its bytes are lost
    /// or not the ones the work was done on.
    static bool readUntitled(const Found& found, Document& document, QString& why);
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
    /// Removes the recovery of the open file or untitled document.
    void remove();
    /// Where the work on the document open now is kept; empty when none is open.
    QString keptAt() const;
    /// Whether a write is due.
    bool pending() const { return m_timer.isActive(); }

signals:
    /// The work could not be kept (told once a run): a crash would lose it.
    void notProtected(const QString& folder, const QString& why);

private:
    void schedule();
    bool lock();
    /// Makes the folder and takes this instance's lock.
    bool prepare(QString& why);
    bool write(const QString& path, const QByteArray& text, QString& why);
    /// Keeps an untitled document's bytes beside its recovery, once for each
    /// set of bytes.
    bool writeBase(QString& why);

    TileDocument& m_doc;
    QTimer m_timer;
    int m_lockFd = -1;
    QString m_lockPath;
    bool m_toldNotProtected = false;
    /// The untitled document's bytes are kept already.
    bool m_baseWritten = false;
};

} // namespace pw
