#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace pw {

/// Tells when another program changes, replaces or deletes a file. It watches
/// by the name's bytes, so that a name that is not text is watched as well as
/// any (QFileSystemWatcher watches the name as text, which such a name lacks),
/// and it watches the folder too: a file renamed over or deleted is watched
/// again under its name once it is back.
class FileWatcher : public QObject {
    Q_OBJECT
public:
    explicit FileWatcher(QObject* parent = nullptr);
    ~FileWatcher() override;

    /// Watches the file at path (and its folder) instead of any other; "" stops.
    void watch(const QString& path);
    /// The file watched now, as an absolute path; empty when none.
    QString watched() const;

signals:
    /// Something happened to the file, or to the name it is under.
    void changed();

private:
    void readEvents();
    void watchFile();
    void forget(int& watch);

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_path;
    QByteArray m_name;
    int m_fileWatch = -1;
    int m_folderWatch = -1;
};

} // namespace pw
