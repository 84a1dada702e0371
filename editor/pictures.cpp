#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>

namespace pw {

namespace {

QPixmap named(const QString& file)
{
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(file); it != cache.constEnd())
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
    const QPixmap pixmap = QPixmap::fromImage(image);
    cache.insert(file, pixmap);
    return pixmap;
}

} // namespace

QString resourcesFolder()
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    return dir.exists() ? dir.absolutePath() : QString();
}

QPixmap icon() { return named(QStringLiteral("icon.png")); }
QPixmap disk() { return named(QStringLiteral("disk.png")); }
QPixmap paste() { return named(QStringLiteral("paste.png")); }
QPixmap copy() { return named(QStringLiteral("copy.png")); }
QPixmap folder() { return named(QStringLiteral("folder.png")); }

} // namespace pw
