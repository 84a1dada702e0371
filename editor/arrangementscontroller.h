#pragma once

#include "arrangements.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pw {

class ActionRegistry;
class ArrangementListWindow;
class ArrangementWindow;
class Dialogs;
class EditorState;
class TileDocument;

/// What the user typed for a new arrangement's shape: "WxH" (1-64 each way)
/// for a free one, or "nametable" and optionally the first tile of its
/// pattern table (as the picker numbers tiles: "257" or "$100"), which must
/// begin a 256-tile table. nullopt for anything else.
std::optional<Arrangement> ArrangementOfShape(const QString& name, const QString& shape);

/// The open file's arrangements in the editor: View > Arrangements and the
/// windows it opens, what is said about the project file when a file opens,
/// the arrangements' saving beside the file, and their picture and
/// nametable files.
class ArrangementsController : public QObject {
    Q_OBJECT
public:
    using Id = Arrangements::Id;

    ArrangementsController(TileDocument& document, EditorState& state, Dialogs& dialogs, QWidget* parent);
    ~ArrangementsController() override;

    /// Connects View > Arrangements.
    void addHandlers(ActionRegistry& actions);
    /// Windows given here take the colour keys as the main window does.
    void setWindowServer(std::function<void(QWidget*)> serve) { m_serve = std::move(serve); }

    /// Saves the arrangements beside the file at filePath, after its tiles
    /// were saved there; a failure is told and the arrangements stay unsaved.
    bool saveBeside(const QString& filePath);

    // --- the list -------------------------------------------------------------
    ArrangementListWindow* showList();
    /// Asks for a name and a shape; the new arrangement's window opens.
    bool newArrangement();
    bool rename(int index);
    bool duplicate(int index);
    bool remove(int index);
    /// The window of the arrangement at index, opened or brought up.
    ArrangementWindow* open(int index);
    /// A free arrangement of a rectangle of tiles (width across, row by row),
    /// named after its first tile, opened in its window.
    ArrangementWindow* arrange(int width, const std::vector<std::int32_t>& tiles);
    /// The window open on an arrangement, or null.
    ArrangementWindow* windowOf(Id id) const;

    // --- files of one arrangement ----------------------------------------------
    bool exportPng(Id id);
    bool importPng(Id id);
    bool loadNam(Id id);
    bool saveNam(Id id);
    bool loadAtr(Id id);
    bool saveAtr(Id id);

private:
    /// Tells the user when the project file of a file just opened was not taken.
    void reportRead();
    QWidget* dialogParent() const;
    int indexOf(Id id) const;
    QString suggested(Id id, const QString& extension) const;
    bool loadNametableFile(Id id, bool attributes);
    bool saveNametableFile(Id id, bool attributes);

    TileDocument& m_doc;
    EditorState& m_state;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    QPointer<ArrangementListWindow> m_list;
    std::map<Id, QPointer<ArrangementWindow>> m_windows;
    std::function<void(QWidget*)> m_serve;
};

} // namespace pw
