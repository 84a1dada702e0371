#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QThreadPool>

#include <exception>
#include <future>
#include <memory>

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
    return pictures;
}

/// Pictures read by LoadPicturesAhead, until their first use takes them.
struct Ahead {
    std::future<QHash<QString, QImage>> reading;
    QHash<QString, QImage> read;

    /// Waits for the worker and takes what it read.
    void finish()
    {
        if (reading.valid())
            read = reading.get();
    }
};

Ahead& ahead()
{
    static Ahead pictures;
    // Pixmaps must go while the application object still exists, not at static
    // destruction after it, and so must the worker that reads the pictures.
    [[maybe_unused]] static const bool clearedAtExit = (qAddPostRoutine([] {
                                                            ahead().finish();
                                                            ahead().read.clear();
                                                            cache().clear();
                                                        }),
                                                        true);
    return pictures;
}

const QString kNames[] = {QStringLiteral("icon.png"), QStringLiteral("disk.png"), QStringLiteral("paste.png"),
                          QStringLiteral("copy.png"), QStringLiteral("folder.png")};

/// Any thread may read a picture; only the main thread makes pixmaps of them.
QImage readPicture(const QString& folder, const QString& file)
{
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
    return image;
}

QPixmap named(const QString& file)
{
    if (auto it = cache().constFind(file); it != cache().constEnd())
        return *it;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    ahead().finish();
    // A picture that could not be read ahead is tried again, as on every request.
    QImage image = ahead().read.take(file);
    if (image.isNull())
        image = readPicture(folder, file);
    if (image.isNull())
        return {};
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
    ahead().finish();
    ahead().read.clear();
    cache().clear();
}

void LoadPicturesAhead(QThreadPool* pool)
{
    const QString folder = resourcesFolder();
    if (folder.isEmpty() || ahead().reading.valid())
        return;
    auto promise = std::make_shared<std::promise<QHash<QString, QImage>>>();
    ahead().reading = promise->get_future();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, folder] {
        try {
            QHash<QString, QImage> images;
            for (const QString& name : kNames)
                images.insert(name, readPicture(folder, name));
            promise->set_value(std::move(images));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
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
