#include "droppedfile.h"

#include <QMimeData>
#include <QUrl>

namespace pw {

QString DroppedFile(const QMimeData* data)
{
    if (!data)
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace pw
