#include "recentfiles.h"

#include "app.h"
#include "fileaccess.h"
#include "savefile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace pw {

namespace {

// Eight paths never come near this: a larger file was not written by us.
constexpr qint64 kReadLimit = 64 * 1024;

} // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent) { }

QString RecentFiles::listPath()
{
    const QString prefs = App::prefsPath();
    return prefs.isEmpty() ? QString() : QFileInfo(prefs).absoluteDir().filePath(QStringLiteral("pixelwren.recent"));
}

void RecentFiles::load()
{
    m_files.clear();
    QFile file;
    // Only a regular file: a pipe at that name would block the start.
    if (!listPath().isEmpty() && OpenRegularFile(listPath(), file).isEmpty()) {
        const QStringList lines = QString::fromUtf8(file.read(kReadLimit)).split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (!line.isEmpty() && QDir::isAbsolutePath(line) && !m_files.contains(line) && m_files.size() < kMaxFiles)
                m_files << line;
    }
    rebuild();
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Opening the file that heads the list already changes nothing; the list
    // is not written again (each write is synced to the disk).
    if (!m_files.isEmpty() && m_files.first() == absolute)
        return;
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > kMaxFiles)
        m_files.removeLast();
    save();
}

void RecentFiles::remove(const QString& path)
{
    m_files.removeAll(path);
    save();
}

void RecentFiles::clear()
{
    m_files.clear();
    save();
}

void RecentFiles::save()
{
    rebuild();
    const QString path = listPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // The list is a convenience: a failure to keep it costs nothing now and
    // is not worth a message.
    const QByteArray text = (m_files.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    RemoveSaveLeftovers(path);
    WriteNewFile(path, [&text](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(text.constData()), text.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
}

void RecentFiles::attach(QMenu* menu)
{
    m_menu = menu;
    rebuild();
}

void RecentFiles::rebuild()
{
    if (!m_menu)
        return;
    m_menu->clear();
    int number = 1;
    for (const QString& file : m_files) {
        // Numbered for the keyboard; the folder in the tip tells same-named files apart.
        QAction* item = m_menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(QFileInfo(file).fileName()));
        item->setToolTip(QDir::toNativeSeparators(file));
        item->setObjectName(QStringLiteral("FileOpenRecentItem"));
        connect(item, &QAction::triggered, this, [this, file] { emit chosen(file); });
    }
    m_menu->addSeparator();
    QAction* clearItem = m_menu->addAction(QStringLiteral("Clear Menu"));
    clearItem->setObjectName(QStringLiteral("FileClearRecent"));
    clearItem->setEnabled(!m_files.isEmpty());
    connect(clearItem, &QAction::triggered, this, &RecentFiles::clear);
}

} // namespace pw
