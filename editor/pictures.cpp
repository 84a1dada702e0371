#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>

namespace pw {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> pictures;
    // Pixmaps must go while the application object still exists, not at static
    // destruction after it.
    [[maybe_unused]] static const bool clearedAtExit = (qAddPostRoutine([] { pictures.clear(); }), true);
    return pictures;
}

QPixmap named(const QString& file)
{
    if (auto it = cache().constFind(file); it != cache().constEnd())
        return *it;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    QImage image(QDir(folder).filePath(file));
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == 0xFFFFFFFFu)
                line[x] = 0;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    cache().insert(file, pixmap);
    return pixmap;
}

} // namespace

QString resourcesFolder()
{
    const QDir dir(folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/resources")
                                              : folderOverride());
    return dir.exists() ? dir.absolutePath() : QString();
}

void setResourcesFolder(const QString& folder)
{
    folderOverride() = folder;
    cache().clear();
}

QPixmap icon()
{
    return named(QStringLiteral("icon.png"));
}
QPixmap disk()
{
    return named(QStringLiteral("disk.png"));
}
QPixmap paste()
{
    return named(QStringLiteral("paste.png"));
}
QPixmap copy()
{
    return named(QStringLiteral("copy.png"));
}
QPixmap folder()
{
    return named(QStringLiteral("folder.png"));
}

} // namespace pw
