#pragma once

#include "arrangements.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace pw {

class ActionRegistry;
class Dialogs;
class EditorState;
class TileDocument;

/// The open file's arrangements in the editor: what is said about their
/// project file when a file opens, and their saving beside the file.
class ArrangementsController : public QObject {
    Q_OBJECT
public:
    ArrangementsController(TileDocument& document, EditorState& state, Dialogs& dialogs, QWidget* parent);
    ~ArrangementsController() override;

    /// Saves the arrangements beside the file at filePath, after its tiles
    /// were saved there; a failure is told and the arrangements stay unsaved.
    bool saveBeside(const QString& filePath);

private:
    /// Tells the user when the project file of a file just opened was not taken.
    void reportRead();

    TileDocument& m_doc;
    EditorState& m_state;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
};

} // namespace pw
