#pragma once

#include "actionid.h"
#include "tilegroups.h"
#include "transform.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

class QMenu;
class QWidget;

namespace pw {

class ActionRegistry;
class EditorState;
class TileDocument;

/// The work behind the commands on groups of tiles in the picker: selecting,
/// finding, and changing the selected tiles, each change one undo step. While
/// the picker is the active window and tiles are selected there, the Edit and
/// Tile menus act on them instead of on the active box.
class TileGroupsController : public QObject {
    Q_OBJECT
public:
    TileGroupsController(TileDocument& document, EditorState& state, ActionRegistry& actions,
                         QObject* parent = nullptr);

    /// The picker window: while it is active, the Edit and Tile commands act on its selection.
    void setPicker(QWidget* picker);
    /// Whether the Edit and Tile commands act on the selection now.
    bool actsOnSelection() const;
    /// Whether Paste puts tiles in the picker now: it is active, with tiles
    /// selected or a cursor.
    bool pastesInPicker() const;

    /// The grid the selection's rectangles are counted in, as the picker shows it.
    TileGrid grid() const;
    /// Which flips Find Tile and Select Duplicates count as the same tile.
    FlipMatch flipMatch() const;

    void selectAll();
    void selectNone();
    /// Every selected tile set to 0 (Delete).
    void deleteTiles();
    /// Every selected tile set to the active box's picture.
    void fillSelection();
    /// Every selected tile turned, flipped or shifted on its own.
    void transformEach(TileTransform transform);
    /// The selected rectangle flipped as one picture.
    void flipSelection(bool horizontal, bool vertical);
    /// The selected rectangle dragged so that its upper left cell lands on to.
    void dragTiles(const TileRect& from, TileGrid::Cell to, DragMode mode);
    /// Copy: the selected tiles on the clipboard, as a picture and in our own type.
    void copy();
    /// Cut: copied, then set to 0.
    void cut();
    /// Paste: the clipboard's tiles at the selection's first cell, or else at
    /// the cursor; a rectangle as a rectangle, a set as a run.
    void paste();

    /// Selects every tile that shows the first selected tile's picture, or the
    /// active box's when nothing is selected.
    void findTile();
    /// The cursor to the next or the previous selected tile, round the end.
    void findNext();
    void findPrevious();
    /// Selects every tile that repeats an earlier one.
    void selectDuplicates();

    /// The picker's context menu, at a global position.
    void showContextMenu(const QPoint& globalPos);
    /// The context menu's items, built on first use (tests look at them).
    QMenu* contextMenu();

signals:
    /// A tile the user should see now (a match found): the picker scrolls to it.
    void tileToShow(std::int32_t tile);

private:
    /// Whether the command is one the picker's selection takes now.
    bool takes(ActionId id) const;
    /// The selected tiles, lowest first; beeps and answers none when nothing is selected.
    std::vector<std::int32_t> selectedTiles() const;
    void apply(const TileChanges& changes, const QString& text);
    void select(const std::vector<std::int32_t>& tiles);
    void stepMatch(int direction);
    /// The search whose matches are the selection, asked again when Match Flipped Copies changes.
    enum class Search { None, Find, Duplicates };
    void selectFound(const std::vector<std::int32_t>& tiles, Search search);
    /// Enables the Edit commands that the selection takes while the picker is
    /// active, and gives back the main window's choice when it is not.
    void followActiveWindow();

    TileDocument& m_doc;
    EditorState& m_state;
    ActionRegistry& m_actions;
    QPointer<QWidget> m_picker;
    QMenu* m_menu = nullptr;
    Search m_lastSearch = Search::None;
    bool m_searching = false;
    /// While the picker holds the Edit items, one the main window turns off is
    /// turned on again, and the main window's choice kept for later.
    void keepEnabled(std::size_t index, bool enabled);

    /// Whether the picker holds the Edit items it takes, and their enabled
    /// state as the main window wants it meanwhile.
    bool m_holding = false;
    bool m_settingEnabled = false;
    std::array<bool, 4> m_savedEnabled{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pw
