#include "recoverykeeper.h"

#include "editcommand.h"
#include "tiledocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pw {

namespace {

// Far more than any recovery of the largest file needs: a text not written by
// us is not read whole.
constexpr qint64 kReadLimit = 64 * 1024 * 1024;

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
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
    const QByteArray key = QCryptographicHash::hash(canonical(filePath).toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder() + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".recovery");
}

std::optional<RecoveryData> RecoveryKeeper::find(const QString& filePath)
{
    QFile file(pathFor(filePath));
    // Only a regular file: anything else at that name is not ours to read.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(kReadLimit);
    std::optional<RecoveryData> data = ParseRecovery(std::string_view(text.constData(), std::size_t(text.size())));
    if (data && QString::fromStdString(data->path) != canonical(filePath))
        return std::nullopt;
    return data;
}

void RecoveryKeeper::schedule()
{
    if (!m_doc.path().isEmpty())
        m_timer.start();
}

bool RecoveryKeeper::writeNow()
{
    m_timer.stop();
    if (m_doc.path().isEmpty())
        return true;
    if (!m_doc.isModified()) {
        remove();
        return true;
    }
    RecoveryData data;
    data.path = canonical(m_doc.path()).toStdString();
    // Tile numbers count from the region's start; the next run must start there too.
    if (m_doc.core().regionMoved())
        data.regionStart = m_doc.core().location();
    for (std::int32_t tile : m_doc.core().changedTiles())
        data.tiles.emplace_back(tile, m_doc.core().bank().tileBytes(tile));
    for (int b = 0; b < kBoxCount; ++b)
        data.boxes[b] = {m_doc.box(b).tile, EncodeTile(m_doc.box(b).pixels)};
    const QByteArray text = QByteArray::fromStdString(FormatRecovery(data));

    if (!QDir().mkpath(folder()))
        return false;
    QSaveFile file(pathFor(m_doc.path()));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush() && file.commit();
}

void RecoveryKeeper::remove()
{
    m_timer.stop();
    if (!m_doc.path().isEmpty())
        QFile::remove(pathFor(m_doc.path()));
}

} // namespace pw
