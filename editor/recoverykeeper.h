#pragma once

#include "recovery.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace pw {

class TileDocument;

/// Keeps the unsaved work of the open file in the user's state folder, a few
/// seconds after each edit, so that a crash or a kill loses at most those
/// seconds. The file is removed once nothing is unsaved.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 3000;

    explicit RecoveryKeeper(TileDocument& document, QObject* parent = nullptr);

    /// The folder of recovery files: pixelwren/recovery in the XDG state folder.
    static QString folder();
    /// Where the work on the file at filePath is kept.
    static QString pathFor(const QString& filePath);
    /// The whole recovery of the file at filePath, if there is one.
    static std::optional<RecoveryData> find(const QString& filePath);

    /// Writes the unsaved work now, or removes the recovery when there is none;
    /// false when writing failed.
    bool writeNow();
    /// Removes the recovery of the open file.
    void remove();
    /// Whether a write is due.
    bool pending() const { return m_timer.isActive(); }

private:
    void schedule();

    TileDocument& m_doc;
    QTimer m_timer;
};

} // namespace pw
