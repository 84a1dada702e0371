#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace pw {

/// The first local file among dropped data; empty when there is none.
QString DroppedFile(const QMimeData* data);

/// Makes a window take files dropped on it: a drag that carries a local file
/// is accepted, and its file announced once the drop is over, so that the
/// program it came from is not kept waiting.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    /// Serves window, which owns it.
    explicit FileDropTarget(QWidget* window);

signals:
    void dropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pw
