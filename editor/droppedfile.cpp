#include "droppedfile.h"

#include "filename.h"

#include <QMimeData>
#include <QUrl>

namespace pw {

QString DroppedFile(const QMimeData* data)
{
    if (!data)
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) {
            // A name's bytes that are not text stay percent-encoded in the
            // address, where toLocalFile would replace them.
            if (!url.host().isEmpty())
                return url.toLocalFile();
            return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        }
    return {};
}

} // namespace pw
