#include "recoverykeeper.h"

#include "bytesfile.h"
#include "editcommand.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "savefile.h"
#include "tiledocument.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace {

// Far more than any recovery of the largest file needs: a text not written by
// us is not read whole.
constexpr qint64 kReadLimit = 64 * 1024 * 1024;

const QString kRecoverySuffix = QStringLiteral(".recovery");
const QString kBaseSuffix = QStringLiteral(".base");
const QString kUntitledKey = QStringLiteral("untitled");
const QString kSetAsidePrefix = QStringLiteral("discarded-");
const QString kDateFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString canonical(const QString& path)
{
    const QString real = canonicalFileName(path);
    return real.isEmpty() ? absoluteFileName(path) : real;
}

/// The part of a recovery's name that says which file it belongs to.
/// The folder's files whose names pass accept, oldest first. A plain listing:
/// a QDir name filter compiles a pattern on every call, which cost more than
/// the rest of opening a file.
template <typename Accept> QFileInfoList filesIn(const QString& folder, Accept accept)
{
    QFileInfoList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        QFileInfo info = entries.nextFileInfo();
        if (accept(info.fileName()))
            files.push_back(std::move(info));
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    return files;
}

/// KEY-ANYTHING.recovery: the recovery of another instance, or of an untitled document.
bool isNumberedRecovery(const QString& name, const QString& key)
{
    return name.size() > key.size() + kRecoverySuffix.size() && name.startsWith(key)
           && name[key.size()] == QLatin1Char('-') && name.endsWith(kRecoverySuffix);
}

QString keyOf(const QString& filePath)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(encodeFileName(canonical(filePath)), QCryptographicHash::Sha1).toHex());
}

QString lockPathOf(qint64 pid)
{
    return RecoveryKeeper::folder() + QStringLiteral("/instance-%1.lock").arg(pid);
}

/// Whether the instance with process id pid still runs: it holds its lock.
/// A lock left by one that ended is removed.
bool instanceRuns(qint64 pid)
{
    const QByteArray name = QFile::encodeName(lockPathOf(pid));
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool runs = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!runs)
        ::unlink(name.constData());
    ::close(fd);
    return runs;
}

/// The process id in a recovery's name ("KEY-PID.recovery"); -1 for a name
/// without one, as older versions wrote.
qint64 pidOf(const QString& recoveryName)
{
    const qsizetype dash = recoveryName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return -1;
    bool ok = false;
    const qint64 pid
        = recoveryName.mid(dash + 1, recoveryName.size() - dash - 1 - kRecoverySuffix.size()).toLongLong(&ok);
    return ok ? pid : -1;
}

std::optional<RecoveryData> readRecovery(const QString& path)
{
    QFile file(path);
    // Only a regular file: anything else at that name is not ours to read.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(kReadLimit);
    return ParseRecovery(std::string_view(text.constData(), std::size_t(text.size())));
}

} // namespace

RecoveryKeeper::RecoveryKeeper(TileDocument& document, QObject* parent) : QObject(parent), m_doc(document)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&m_doc, &TileDocument::tilesChanged, this, &RecoveryKeeper::schedule);
    connect(&m_doc, &TileDocument::boxChanged, this, &RecoveryKeeper::schedule);
    connect(&m_doc, &TileDocument::boxPixelChanged, this, &RecoveryKeeper::schedule);
    connect(&m_doc, &TileDocument::modifiedChanged, this, &RecoveryKeeper::schedule);
    // An arrangement edited while the tiles are unsaved leaves the document
    // modified as it was: only the arrangements' own signals tell of it.
    connect(&m_doc, &TileDocument::arrangementsChanged, this, &RecoveryKeeper::schedule);
    // An untitled document is unsaved work from its first moment on; its
    // bytes (or, after a save, what is saved) are not the ones kept before.
    const auto newBytes = [this] {
        m_baseWritten = false;
        if (m_doc.isUntitled())
            schedule();
    };
    connect(&m_doc, &TileDocument::fileAdopted, this, newBytes);
    connect(&m_doc, &TileDocument::fileBytesChanging, this, newBytes);
}

RecoveryKeeper::~RecoveryKeeper()
{
    // Unlinked while still held, so that no other instance takes a lock file
    // nobody will hold again for a live one.
    if (m_lockFd >= 0) {
        ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lockFd);
    }
}

QString RecoveryKeeper::folder()
{
    // The XDG state folder: where a program keeps what should survive a
    // restart but is not worth a backup.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/pixelwren/recovery");
}

QString RecoveryKeeper::pathFor(const QString& filePath)
{
    return folder() + QLatin1Char('/') + keyOf(filePath) + QLatin1Char('-')
           + QString::number(QCoreApplication::applicationPid()) + kRecoverySuffix;
}

QString RecoveryKeeper::untitledPath()
{
    return folder() + QLatin1Char('/') + kUntitledKey + QLatin1Char('-')
           + QString::number(QCoreApplication::applicationPid()) + kRecoverySuffix;
}

QString RecoveryKeeper::basePathOf(const QString& recoveryPath)
{
    QString path = recoveryPath;
    if (path.endsWith(kRecoverySuffix))
        path.chop(kRecoverySuffix.size());
    return path + kBaseSuffix;
}

void RecoveryKeeper::removeKept(const QString& recoveryPath)
{
    if (recoveryPath.isEmpty())
        return;
    QFile::remove(recoveryPath);
    QFile::remove(basePathOf(recoveryPath));
}

QString RecoveryKeeper::keptAt() const
{
    if (m_doc.isUntitled())
        return untitledPath();
    return m_doc.path().isEmpty() ? QString() : pathFor(m_doc.path());
}

std::vector<RecoveryKeeper::Found> RecoveryKeeper::findUntitled()
{
    removeOldCopies();
    const QFileInfoList entries
        = filesIn(folder(), [](const QString& name) { return isNumberedRecovery(name, kUntitledKey); });
    std::vector<Found> found;
    for (const QFileInfo& entry : entries) {
        const qint64 pid = pidOf(entry.fileName());
        if (pid <= 0 || instanceRuns(pid))
            continue;
        std::optional<RecoveryData> data = readRecovery(entry.filePath());
        if (data && !data->untitledName.empty())
            found.push_back({entry.filePath(), std::move(*data)});
    }
    return found;
}

bool RecoveryKeeper::readUntitled(const Found& found, Document& document, QString& why)
{
    // One byte over the kept length is enough to tell a longer file.
    Result<std::vector<std::uint8_t>> read = ReadFileBytes(basePathOf(found.path), found.data.fileSize + 1);
    if (!read) {
        why = messages::problem(read.status);
        return false;
    }
    std::vector<std::uint8_t>& bytes = read.value;
    if (FitOfRecovery(found.data, bytes.data(), bytes.size()) != RecoveryFit::Fits) {
        why = messages::untitledBytesDamaged();
        return false;
    }
    MemoryStream stream(std::move(bytes));
    // The tiles were read from PRG banks only once the user agreed to it.
    if (const Result<Opening> opened = document.open(stream, true); !Opened(opened)) {
        why = messages::problem(opened.status);
        return false;
    }
    return true;
}

std::vector<RecoveryKeeper::Found> RecoveryKeeper::findAll(const QString& filePath)
{
    removeOldCopies();
    const QString key = keyOf(filePath);
    const QString own = key + kRecoverySuffix;
    const QFileInfoList entries
        = filesIn(folder(), [&](const QString& name) { return name == own || isNumberedRecovery(name, key); });
    std::vector<Found> found;
    for (const QFileInfo& entry : entries) {
        const qint64 pid = pidOf(entry.fileName());
        if (pid > 0 && instanceRuns(pid))
            continue;
        std::optional<RecoveryData> data = readRecovery(entry.filePath());
        if (!data || !data->untitledName.empty()
            || decodeFileName(QByteArray::fromStdString(data->path)) != canonical(filePath))
            continue;
        found.push_back({entry.filePath(), std::move(*data)});
    }
    return found;
}

QString RecoveryKeeper::setAside(const QString& recoveryPath, const QDateTime& now)
{
    const QFileInfo info(recoveryPath);
    const QString prefix = kSetAsidePrefix + now.toString(kDateFormat) + QLatin1Char('-');
    QString copy = info.dir().filePath(prefix + info.fileName());
    // An untitled document's bytes go aside with it: the work is nothing without them.
    const QString base = basePathOf(recoveryPath);
    if (QFileInfo::exists(base)
        && ::rename(QFile::encodeName(base).constData(),
                    QFile::encodeName(info.dir().filePath(prefix + QFileInfo(base).fileName())).constData())
               != 0)
        QFile::remove(base);
    if (::rename(QFile::encodeName(recoveryPath).constData(), QFile::encodeName(copy).constData()) == 0)
        return copy;
    QFile::remove(recoveryPath);
    return {};
}

void RecoveryKeeper::removeOldCopies(const QDateTime& now)
{
    for (const QFileInfo& copy :
         filesIn(folder(), [](const QString& name) { return name.startsWith(kSetAsidePrefix); })) {
        const QString name = copy.fileName();
        const QDateTime when = QDateTime::fromString(name.mid(kSetAsidePrefix.size(), kDateFormat.size()), kDateFormat);
        if (when.isValid() && when.addDays(kDiscardedDays) < now)
            QFile::remove(copy.filePath());
    }
}

void RecoveryKeeper::schedule()
{
    if (m_doc.isOpen())
        m_timer.start();
}

bool RecoveryKeeper::lock()
{
    if (m_lockFd >= 0)
        return true;
    const QString path = lockPathOf(QCoreApplication::applicationPid());
    const QByteArray name = QFile::encodeName(path);
    // Another instance may remove a lock file it finds unheld just as this one
    // creates it: the lock counts only on the file that still has the name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false; // errno tells why
        struct stat held { };
        struct stat named { };
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0
            && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            m_lockFd = fd;
            m_lockPath = path;
            return true;
        }
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return false;
}

bool RecoveryKeeper::prepare(QString& why)
{
    if (!QDir().mkpath(folder())) {
        why = messages::recoveryFolderNotCreated();
        return false;
    }
    if (!lock()) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

bool RecoveryKeeper::write(const QString& path, const QByteArray& text, QString& why)
{
    RemoveSaveLeftovers(path);
    const Status status = WriteNewFile(path, [&text](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(text.constData()), text.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
    if (!status)
        why = messages::problem(status);
    return bool(status);
}

bool RecoveryKeeper::writeBase(QString& why)
{
    if (m_baseWritten)
        return true;
    const Document& core = m_doc.core();
    const QString base = basePathOf(untitledPath());
    RemoveSaveLeftovers(base);
    const Status status = WriteFileBytes(base, {core.fileData(), std::size_t(core.fileSize())});
    if (!status) {
        why = messages::problem(status);
        return false;
    }
    m_baseWritten = true;
    return true;
}

bool RecoveryKeeper::writeNow()
{
    m_timer.stop();
    if (!m_doc.isOpen())
        return true;
    if (!m_doc.isModified()) {
        remove();
        return true;
    }
    const Document& core = m_doc.core();
    RecoveryData data;
    if (m_doc.isUntitled()) {
        data.untitledName = m_doc.displayName().toStdString();
        data.suggestedPath = encodeFileName(m_doc.suggestedPath()).toStdString();
    } else {
        data.path = encodeFileName(canonical(m_doc.path())).toStdString();
    }
    // The work fits only the file it was done on: another file put at the same
    // path must not receive it.
    data.fileSize = core.fileSize();
    data.fileHash = ContentHash(core.fileData(), std::size_t(core.fileSize()));
    // Tile numbers count from the region's start; the next run must start there too.
    if (core.regionMoved())
        data.regionStart = core.location();
    for (std::int32_t tile : core.changedTiles())
        data.tiles.emplace_back(tile, core.bank().tileBytes(tile));
    for (int b = 0; b < kBoxCount; ++b)
        data.boxes[b] = {m_doc.box(b).tile, EncodeTile(m_doc.box(b).pixels)};
    // The whole project, not the change: the next run may read another
    // project file, and puts these in its place.
    if (const Arrangements& arrangements = m_doc.arrangements(); arrangements.isModified())
        data.project = FormatProject(arrangements.project());
    const QByteArray text = QByteArray::fromStdString(FormatRecovery(data));

    QString why;
    // The bytes first: a recovery is never found without the bytes it needs.
    if (prepare(why) && (!m_doc.isUntitled() || writeBase(why)) && write(keptAt(), text, why))
        return true;
    // Once a run: the user can still work, knowing that a crash would lose it.
    if (!m_toldNotProtected) {
        m_toldNotProtected = true;
        emit notProtected(folder(), why);
    }
    return false;
}

void RecoveryKeeper::remove()
{
    m_timer.stop();
    m_baseWritten = false;
    removeKept(keptAt());
}

} // namespace pw
