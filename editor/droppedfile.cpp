/*
 * Finds the first local file in dropped data and lets a window take drags that carry one.
 * DroppedFile walks the dropped addresses in order and stops at the first local one.
 * FileDropTarget filters the window's drag-enter and drop events through DroppedFile, accepts them
 * only when it gives a path, and on a drop emits dropped from a zero-delay timer, so the handler
 * runs after the drop event has returned.
 */
#include "droppedfile.h"

#include "filename.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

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
            // With no host, the fully encoded path is percent-decoded to raw bytes and
            // decodeFileName turns those bytes into the name.
            return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        }
    return {};
}

FileDropTarget::FileDropTarget(QWidget* window) : QObject(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    // Drag-enter runs the same test as the drop, so a drag is accepted only where its drop would
    // yield a path.
    const QString path = DroppedFile(drop->mimeData());
    // Returning false lets an event without a local file go on to the window unfiltered.
    if (path.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        QTimer::singleShot(0, this, [this, path] { emit dropped(path); });
    return true;
}

} // namespace pw
