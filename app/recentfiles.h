#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace pw {

/// The files opened last, newest first, kept in "pixelwren.recent" beside the
/// preferences, and the File > Open Recent menu that shows them.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    explicit RecentFiles(QObject* parent = nullptr);

    /// The list file's path; empty when there is no configuration folder.
    static QString listPath();
    /// Reads the list (a missing or unreadable file is an empty list).
    void load();
    /// Puts path first, dropping the oldest past the eighth, and keeps the list.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();
    const QStringList& files() const { return m_files; }

    /// Fills menu with the files and clearItem (File > Open Recent > Clear Menu,
    /// whose handler is clear()); kept in step from then on.
    void attach(QMenu* menu, QAction* clearItem);

signals:
    /// The user chose a file of the menu.
    void chosen(const QString& path);

private:
    void save();
    void rebuild();

    QStringList m_files;
    QMenu* m_menu = nullptr;
    QAction* m_clearItem = nullptr;
};

} // namespace pw
