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
    if (!listPath().isEmpty() && OpenRegularFile(listPath(), file).ok()) {
        // Names as bytes, one a line: a name that is not text comes back as it was.
        const QList<QByteArray> lines = file.read(kReadLimit).split('\n');
        for (const QByteArray& bytes : lines) {
            const QString line = decodeFileName(bytes);
            if (!line.isEmpty() && QDir::isAbsolutePath(line) && !m_files.contains(line) && m_files.size() < kMaxFiles)
                m_files << line;
        }
    }
    rebuild();
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = absoluteFileName(path);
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
    QByteArray text;
    for (const QString& file : m_files)
        text += encodeFileName(file) + '\n';
    RemoveSaveLeftovers(path);
    WriteNewFile(path, [&text](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(text.constData()), text.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
}

void RecentFiles::attach(QMenu* menu, QAction* clearItem)
{
    m_menu = menu;
    m_clearItem = clearItem;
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
        QAction* item = m_menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(displayFileNameOf(file)));
        item->setToolTip(QDir::toNativeSeparators(displayFileName(file)));
        item->setObjectName(QStringLiteral("FileOpenRecentItem"));
        connect(item, &QAction::triggered, this, [this, file] { emit chosen(file); });
    }
    m_menu->addSeparator();
    if (m_clearItem) {
        m_menu->addAction(m_clearItem);
        m_clearItem->setEnabled(!m_files.isEmpty());
    }
}

} // namespace pw
