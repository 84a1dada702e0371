/*
 * Tells when another program touches one file, using an inotify descriptor that a QSocketNotifier
 * reports as readable. watch() drops the old watches, keeps the absolute path and its last part as
 * bytes, and watches the folder before the file, so a file that is not there yet is still noticed
 * when its name appears. readEvents() drains every pending event and counts as news any event on
 * the file's watch, or any folder event about the folder itself or the watched name. It then
 * watches the file again and emits changed() once for the whole batch.
 */
#include "filewatcher.h"

#include "filename.h"

#include <QSocketNotifier>

#include <array>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace pw {

namespace {

// The file's own events: its content written, its metadata changed, closed after writing, or
// itself moved or deleted.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
// IN_ONLYDIR makes the folder watch fail unless the path is a directory; entries created, deleted
// or moved in or out cover a file renamed over the watched name.
constexpr std::uint32_t kFolderEvents
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

} // namespace

FileWatcher::FileWatcher(QObject* parent) : QObject(parent)
{
    // Non-blocking, so the read loop in readEvents() ends on an empty queue instead of stalling
    // the event loop; close-on-exec keeps child processes from inheriting the descriptor.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // On failure m_fd stays negative and watch() returns at once, so this watcher never emits
    // changed().
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileWatcher::readEvents);
}

FileWatcher::~FileWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Sets watch to -1 even when there was none, so the same watch is never removed twice and no
// event's descriptor can match it.
void FileWatcher::forget(int& watch)
{
    if (watch >= 0)
        ::inotify_rm_watch(m_fd, watch);
    watch = -1;
}

void FileWatcher::watch(const QString& path)
{
    forget(m_fileWatch);
    forget(m_folderWatch);
    m_path.clear();
    m_name.clear();
    if (m_fd < 0 || path.isEmpty())
        return;
    m_path = encodeFileName(absoluteFileName(path));
    // For "/roms/a.nes" the slash is at 5, the name is "a.nes" and the folder is "/roms"; for
    // "/a.nes" the slash is at 0 and the folder is "/".
    const qsizetype slash = m_path.lastIndexOf('/');
    m_name = m_path.mid(slash + 1);
    const QByteArray folder = slash == 0 ? QByteArray("/") : m_path.left(slash);
    m_folderWatch = ::inotify_add_watch(m_fd, folder.constData(), kFolderEvents);
    // If the file is missing the add fails and m_fileWatch stays -1; the folder watch still
    // reports when the name appears.
    watchFile();
}

QString FileWatcher::watched() const
{
    return m_path.isEmpty() ? QString() : decodeFileName(m_path);
}

void FileWatcher::watchFile()
{
    // The same file gives back its watch; a new one under the name, a new watch.
    const int watch = ::inotify_add_watch(m_fd, m_path.constData(), kFileEvents);
    if (watch != m_fileWatch)
        forget(m_fileWatch);
    m_fileWatch = watch;
}

void FileWatcher::readEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool news = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        // Each record is a fixed header followed by event.len bytes of name, so the next record
        // starts after both.
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            at += ssize_t(sizeof event + event.len);
            // After watch("") queued events are still read off and dropped.
            if (m_path.isEmpty())
                continue;
            if (event.wd == m_fileWatch) {
                // IN_IGNORED means the system has already removed this watch, so it is cleared to
                // keep watchFile() from removing it again.
                if ((event.mask & IN_IGNORED) != 0)
                    m_fileWatch = -1;
                news = true;
            } else if (event.wd == m_folderWatch) {
                // Other files in the folder are no news; the folder going is.
                news = news || event.len == 0 || QByteArray(name) == m_name;
            }
        }
    }
    if (!news)
        return;
    // Adds the watch again so that a new file under the name is followed.
    watchFile();
    emit changed();
}

} // namespace pw
