#include "installpaths.h"

#include <QDir>
#include <QFileInfo>

#ifndef PW_PICTURES_FROM_BINARY
#define PW_PICTURES_FROM_BINARY "../share/pixelwren/resources"
#endif

namespace pw {

QString installedPicturesFromBinary()
{
    return QStringLiteral(PW_PICTURES_FROM_BINARY);
}

QString picturesFolderFor(const QString& binDir)
{
    // The build tree comes first, so a build never picks up an older install's
    // pictures that happen to sit on the same relative path.
    const QDir bin(binDir);
    for (const QString& candidate : {QStringLiteral("resources"), installedPicturesFromBinary()}) {
        const QFileInfo folder(bin.filePath(candidate));
        if (folder.isDir())
            return QDir::cleanPath(folder.absoluteFilePath());
    }
    return {};
}

} // namespace pw
