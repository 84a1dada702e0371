/*
 * Runs the tile picker's operations on the selected tiles: selecting, searching, transforming,
 * clipboard and drags. Each edit reads the bank, computes TileChanges with helper functions and
 * hands them to TileDocument::changeTiles as one undo step. The selection and cursor live in
 * EditorState. Shared Edit and transform actions are taken over in the registry: they act on the
 * picker's selection while its window is active, and otherwise fall through to the box handlers.
 * followActiveWindow and keepEnabled keep the four taken Edit actions enabled while the picker
 * holds them, and restore the state others set once it lets go.
 */
#include "tilegroupscontroller.h"

#include "actionregistry.h"
#include "dialogs.h"
#include "editorstate.h"
#include "messages.h"
#include "problems.h"
#include "tileclipboard.h"
#include "tiledocument.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <array>

namespace pw {

namespace {

// kTransforms is used both to build the menu and to look up the action text that names each
// transform's step.
struct TransformItem {
    ActionId id;
    TileTransform transform;
};
constexpr std::array<TransformItem, 8> kTransforms{{
    {ActionId::TileFlipH, TileTransform::FlipHorizontal},
    {ActionId::TileFlipV, TileTransform::FlipVertical},
    {ActionId::TileRotateCW, TileTransform::RotateClockwise},
    {ActionId::TileRotateCCW, TileTransform::RotateCounterClockwise},
    {ActionId::TileShiftLeft, TileTransform::ShiftLeft},
    {ActionId::TileShiftRight, TileTransform::ShiftRight},
    {ActionId::TileShiftUp, TileTransform::ShiftUp},
    {ActionId::TileShiftDown, TileTransform::ShiftDown},
}};

/// The Edit commands that the selection takes while the picker is active.
constexpr std::array<ActionId, 4> kTakenEditItems{ActionId::EditCut, ActionId::EditCopy, ActionId::EditPaste,
                                                  ActionId::EditClear};

// Indexed by position for pickerColumnsAction(i).
constexpr std::array<int, 3> kColumnChoices{8, 16, 32};
constexpr int kPickerZooms = 4;

// Encodes a box's pixels into bank bytes, so they can be searched for or written into tiles.
TileBytes bytesOf(const TilePixels& pixels)
{
    TileBytes bytes{};
    EncodeCHR(pixels.data(), bytes.data());
    return bytes;
}

} // namespace

TileGroupsController::TileGroupsController(TileDocument& document, EditorState& state, ActionRegistry& actions,
                                           QObject* parent)
    : QObject(parent), m_doc(document), m_state(state), m_actions(actions)
{
    using enum ActionId;
    m_actions.onTriggered(this, {
                                    {EditSelectAll, &TileGroupsController::selectAll},
                                    {EditSelectNone, &TileGroupsController::selectNone},
                                    {EditFindTile, &TileGroupsController::findTile},
                                    {EditFindNext, &TileGroupsController::findNext},
                                    {EditFindPrevious, &TileGroupsController::findPrevious},
                                    {EditSelectDuplicates, &TileGroupsController::selectDuplicates},
                                    {EditFillSelection, &TileGroupsController::fillSelection},
                                });
    // Turning the option over asks the search that made the selection again.
    m_actions.onToggled(EditMatchFlips, this, [this] {
        // Only a selection made by a search is redone; m_lastSearch is None after any other
        // selection.
        if (m_lastSearch == Search::Find)
            findTile();
        else if (m_lastSearch == Search::Duplicates)
            selectDuplicates();
    });
    m_actions.onTriggered(TileFlipSelectionH, this, [this] { flipSelection(true, false); });
    m_actions.onTriggered(TileFlipSelectionV, this, [this] { flipSelection(false, true); });

    // The box's handlers stay connected; the selection takes the command first while it can.
    for (const TransformItem& item : kTransforms) {
        // The registry may outlive the picker and this controller with it.
        m_actions.takeOver(item.id, [self = QPointer(this), item] {
            // Returning false passes the command on to the other handlers, so a transform with no
            // picker selection acts on the box.
            if (!self || !self->actsOnSelection())
                return false;
            self->transformEach(item.transform);
            return true;
        });
    }
    const std::pair<ActionId, void (TileGroupsController::*)()> editItems[] = {
        {EditClear, &TileGroupsController::deleteTiles},
        {EditCut, &TileGroupsController::cut},
        {EditCopy, &TileGroupsController::copy},
    };
    for (const auto& [id, handler] : editItems) {
        m_actions.takeOver(id, [self = QPointer(this), handler = handler] {
            if (!self || !self->actsOnSelection())
                return false;
            (self->*handler)();
            return true;
        });
    }
    // Paste takes over more often than the other items: with no selection, a cursor tile of 1 or
    // more is enough.
    m_actions.takeOver(EditPaste, [self = QPointer(this)] {
        if (!self || !self->pastesInPicker())
            return false;
        self->paste();
        return true;
    });

    // The picker's columns and zoom, shown checked as the view options hold them.
    ViewOptions& options = m_doc.viewOptions();
    for (int i = 0; i < int(kColumnChoices.size()); ++i)
        m_actions.onTriggered(pickerColumnsAction(i), this, [&options, columns = kColumnChoices[std::size_t(i)]] {
            options.setPickerColumns(columns);
        });
    for (int zoom = 1; zoom <= kPickerZooms; ++zoom)
        m_actions.onTriggered(pickerZoomAction(zoom), this, [&options, zoom] { options.setPickerZoom(zoom); });
    // Checks the action matching the current options; it runs once now and again on every options
    // change.
    const auto showOptions = [this, &options] {
        for (int i = 0; i < int(kColumnChoices.size()); ++i)
            if (options.pickerColumns() == kColumnChoices[std::size_t(i)])
                m_actions.action(pickerColumnsAction(i))->setChecked(true);
        m_actions.action(pickerZoomAction(options.pickerZoom()))->setChecked(true);
    };
    connect(&options, &ViewOptions::changed, this, showOptions);
    showOptions();
    // m_searching is true only inside selectFound, which is how a search's selection keeps
    // m_lastSearch.
    connect(&m_state, &EditorState::selectionChanged, this, [this] {
        // A selection made any other way is no search's.
        if (!m_searching)
            m_lastSearch = Search::None;
        followActiveWindow();
    });
    connect(&m_state, &EditorState::cursorTileChanged, this, &TileGroupsController::followActiveWindow);
    for (std::size_t i = 0; i < kTakenEditItems.size(); ++i)
        connect(m_actions.action(kTakenEditItems[i]), &QAction::enabledChanged, this,
                [this, i](bool enabled) { keepEnabled(i, enabled); });
}

// The event filter moves to the new picker, so activation events reach followActiveWindow.
void TileGroupsController::setPicker(QWidget* picker)
{
    if (m_picker)
        m_picker->removeEventFilter(this);
    m_picker = picker;
    if (m_picker)
        m_picker->installEventFilter(this);
    followActiveWindow();
}

bool TileGroupsController::eventFilter(QObject* watched, QEvent* event)
{
    // Activation changes isActiveWindow, on which both take-over checks depend.
    if (watched == m_picker && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        followActiveWindow();
    return QObject::eventFilter(watched, event);
}

bool TileGroupsController::actsOnSelection() const
{
    return m_picker && m_picker->isActiveWindow() && !m_state.selection().empty();
}

bool TileGroupsController::pastesInPicker() const
{
    return m_picker && m_picker->isActiveWindow() && (!m_state.selection().empty() || m_state.cursorTile() > 0);
}

// Holding uses the broader paste condition. Example: if the main window had Copy disabled, taking
// over saves false and enables it; letting go disables it again. m_settingEnabled tells
// keepEnabled that a change came from here.
void TileGroupsController::followActiveWindow()
{
    const bool acts = pastesInPicker();
    if (acts == m_holding)
        return;
    m_holding = acts;
    for (std::size_t i = 0; i < kTakenEditItems.size(); ++i) {
        QAction* item = m_actions.action(kTakenEditItems[i]);
        if (acts)
            m_savedEnabled[i] = item->isEnabled();
        m_settingEnabled = true;
        item->setEnabled(acts || m_savedEnabled[i]);
        m_settingEnabled = false;
    }
}

void TileGroupsController::keepEnabled(std::size_t index, bool enabled)
{
    // While holding, a change made elsewhere is only remembered. A disable is undone at once, so
    // the item stays usable for the picker.
    if (!m_holding || m_settingEnabled)
        return;
    // The main window's choice for its box, given back when the picker lets go.
    m_savedEnabled[index] = enabled;
    if (!enabled) {
        m_settingEnabled = true;
        m_actions.action(kTakenEditItems[index])->setEnabled(true);
        m_settingEnabled = false;
    }
}

TileGrid TileGroupsController::grid() const
{
    const ViewOptions& options = m_doc.viewOptions();
    // The sprite pairs option lays tiles out in 8x16 pairs instead of plain rows.
    return {options.pickerColumns(), options.spritePairs() ? TileGrid::Order::Pairs : TileGrid::Order::Rows};
}

FlipMatch TileGroupsController::flipMatch() const
{
    const bool flips = m_actions.action(ActionId::EditMatchFlips)->isChecked();
    // The one option turns on all three kinds of flip match together.
    return {flips, flips, flips};
}

std::vector<std::int32_t> TileGroupsController::selectedTiles() const
{
    if (m_state.selection().empty()) {
        // An empty selection beeps, and every caller treats the empty result as having nothing to
        // do.
        dialogs().beep();
        return {};
    }
    return m_state.selection().tiles();
}

void TileGroupsController::apply(const TileChanges& changes, const QString& text)
{
    // No step is made for an empty change list; changeTiles also drops changes that leave a tile
    // as it is.
    if (!changes.empty())
        m_doc.changeTiles(changes, text);
}

void TileGroupsController::select(const std::vector<std::int32_t>& tiles)
{
    // A fresh selection sized to the bank replaces the old one entirely.
    TileSelection selection(m_doc.core().total());
    selection.selectTiles(tiles);
    m_state.setSelection(selection);
}

void TileGroupsController::selectFound(const std::vector<std::int32_t>& tiles, Search search)
{
    // The flag is set around setSelection so the selectionChanged handler does not reset
    // m_lastSearch.
    m_searching = true;
    select(tiles);
    m_searching = false;
    m_lastSearch = search;
}

void TileGroupsController::selectAll()
{
    TileSelection selection(m_doc.core().total());
    selection.selectAll();
    m_state.setSelection(selection);
}

void TileGroupsController::selectNone()
{
    m_state.setSelection(TileSelection(m_doc.core().total()));
}

void TileGroupsController::deleteTiles()
{
    const std::vector<std::int32_t> tiles = selectedTiles();
    // Deleting writes all-zero bytes into every selected tile.
    if (!tiles.empty())
        apply(SetTiles(m_doc.core().bank(), tiles, TileBytes{}), messages::deleteTilesStep());
}

void TileGroupsController::fillSelection()
{
    const std::vector<std::int32_t> tiles = selectedTiles();
    if (!tiles.empty())
        apply(SetTiles(m_doc.core().bank(), tiles, bytesOf(m_doc.box(m_state.activeBox()).pixels)),
              messages::fillTilesStep());
}

void TileGroupsController::transformEach(TileTransform transform)
{
    const std::vector<std::int32_t> tiles = selectedTiles();
    if (tiles.empty())
        return;
    QString text;
    for (const TransformItem& item : kTransforms)
        if (item.transform == transform)
            text = m_actions.action(item.id)->text().remove(QLatin1Char('&'));
    apply(TransformEachTile(m_doc.core().bank(), tiles, transform), text);
}

void TileGroupsController::flipSelection(bool horizontal, bool vertical)
{
    const auto& rect = m_state.selection().rectangle();
    if (!rect) {
        // A scattered set of tiles makes no one picture.
        dialogs().beep();
        return;
    }
    // Mirrors the whole rectangle as one picture in the picker's grid order, not each tile on its
    // own.
    apply(FlipRectangle(m_doc.core().bank(), grid(), *rect, horizontal, vertical), messages::flipSelectionStep());
}

void TileGroupsController::dragTiles(const TileRect& from, TileGrid::Cell to, DragMode mode)
{
    // A drag the helper rejects returns nothing; it beeps and changes nothing.
    const std::optional<TileChanges> changes = DragRectangle(m_doc.core().bank(), grid(), from, to, mode);
    if (!changes) {
        dialogs().beep();
        return;
    }
    const QString text = mode == DragMode::Move   ? messages::moveTilesStep()
                         : mode == DragMode::Copy ? messages::copyTilesStep()
                                                  : messages::swapTilesStep();
    apply(*changes, text);
    // The selection goes along with the tiles.
    TileSelection selection(m_doc.core().total());
    // The new selection has the dragged size at the drop cell.
    selection.selectRectangle(grid(), {to.column, to.row, from.width, from.height});
    m_state.setSelection(selection);
}

void TileGroupsController::copy()
{
    const TileSelection& selection = m_state.selection();
    if (selection.empty()) {
        dialogs().beep();
        return;
    }
    const TileBank& bank = m_doc.core().bank();
    CopiedTiles copied;
    const auto& rect = selection.rectangle();
    // A rectangle is copied in grid order, with its tiles clipped to the bank total.
    for (std::int32_t tile : rect ? RectangleTiles(grid(), *rect, bank.total()) : selection.tiles())
        copied.tiles.push_back(bank.tileBytes(tile));
    // A rectangle cut short by the bank's end goes as the run it is.
    if (rect && std::int64_t(copied.tiles.size()) == rect->width * rect->height)
        copied.width = rect->width;
    Result<std::unique_ptr<QMimeData>> data = TilesMimeData(copied, m_doc.displayColors());
    if (!data) {
        dialogs().alert(m_picker, messages::problem(data.status));
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data.value.release());
}

void TileGroupsController::cut()
{
    if (m_state.selection().empty()) {
        dialogs().beep();
        return;
    }
    // The clipboard is filled before the tiles are zeroed; the zeroing is one undo step.
    copy();
    apply(SetTiles(m_doc.core().bank(), m_state.selection().tiles(), TileBytes{}), messages::cutTilesStep());
}

void TileGroupsController::paste()
{
    const TileSelection& selection = m_state.selection();
    // Pasting starts at the lowest selected tile, or at the cursor tile when nothing is selected.
    const std::int32_t at = selection.empty() ? m_state.cursorTile() : selection.first();
    if (at < 1) {
        dialogs().beep();
        return;
    }
    Result<PastedTiles> pasted = TilesFromMimeData(QGuiApplication::clipboard()->mimeData(), m_doc.displayColors());
    if (!pasted) {
        dialogs().alert(m_picker, messages::pasteProblem(pasted.status));
        return;
    }
    const CopiedTiles& copied = pasted.value.copied;
    const TileBank& bank = m_doc.core().bank();
    const TileGrid cells = grid();
    // A rectangle starts at the selection's upper left cell, which in 8x16
    // order need not hold its lowest tile.
    const TileGrid::Cell cell = selection.rectangle()
                                    ? TileGrid::Cell{selection.rectangle()->column, selection.rectangle()->row}
                                    : cells.cellOf(at);
    if (copied.isRectangle()) {
        apply(PlaceRectangle(bank, cells, cell, copied.width, copied.tiles), messages::pasteTilesStep());
        TileSelection placed(bank.total());
        // Rows round up: 10 tiles 4 wide make 3 rows. The selected width is clipped to the columns
        // left: width 4 at column 30 of 32 selects 2.
        const std::int64_t rows = (std::int64_t(copied.tiles.size()) + copied.width - 1) / copied.width;
        placed.selectRectangle(cells,
                               {cell.column, cell.row, std::min(copied.width, cells.columns - cell.column), rows});
        m_state.setSelection(placed);
    } else {
        const std::int64_t first = cells.tileAt(cell);
        apply(PlaceRun(bank, std::int32_t(first), copied.tiles), messages::pasteTilesStep());
        std::vector<std::int32_t> run;
        // Selects the tiles actually written: the run from first, cut off at the bank total.
        for (std::int64_t t = first; t < first + std::int64_t(copied.tiles.size()) && t <= bank.total(); ++t)
            run.push_back(std::int32_t(t));
        select(run);
    }
    // Colours that could only be approximated are reported in the status line, and the paste still
    // goes ahead.
    if (pasted.value.approximated > 0)
        m_doc.tellStatus(messages::pastedColorsApproximated(pasted.value.approximated));
}

void TileGroupsController::findTile()
{
    const TileSelection& selection = m_state.selection();
    // Searches for the first selected tile, or for the active box's pixels when nothing is
    // selected.
    const TileBytes bytes = selection.empty() ? bytesOf(m_doc.box(m_state.activeBox()).pixels)
                                              : m_doc.core().bank().tileBytes(selection.first());
    const std::vector<std::int32_t> found = FindTile(m_doc.core().bank(), bytes, flipMatch());
    selectFound(found, Search::Find);
    m_doc.tellStatus(messages::tilesFound(int(found.size())));
    if (!found.empty()) {
        // The cursor moves to the lowest match and the view is asked to show it.
        m_state.setCursorTile(found.front());
        emit tileToShow(found.front());
    }
}

void TileGroupsController::stepMatch(int direction)
{
    const std::vector<std::int32_t> tiles = selectedTiles();
    if (tiles.empty())
        return;
    const std::int32_t cursor = m_state.cursorTile();
    std::int32_t next = 0;
    if (direction > 0) {
        // The binary searches need tiles() in ascending order. Example: selection {3, 7, 12} with
        // cursor 7 steps forward to 12 and back to 3; from 12, forward wraps to 3.
        const auto after = std::upper_bound(tiles.begin(), tiles.end(), cursor);
        next = after == tiles.end() ? tiles.front() : *after;
    } else {
        const auto at = std::lower_bound(tiles.begin(), tiles.end(), cursor);
        next = at == tiles.begin() ? tiles.back() : *(at - 1);
    }
    m_state.setCursorTile(next);
    emit tileToShow(next);
}

void TileGroupsController::findNext()
{
    stepMatch(1);
}

void TileGroupsController::findPrevious()
{
    stepMatch(-1);
}

void TileGroupsController::selectDuplicates()
{
    // The selection becomes every tile with a repeat in the bank, under the current flip option.
    const std::vector<std::int32_t> repeated = RepeatedTiles(m_doc.core().bank(), flipMatch());
    selectFound(repeated, Search::Duplicates);
    m_doc.tellStatus(repeated.empty() ? messages::noDuplicates() : messages::tilesFound(int(repeated.size())));
    if (!repeated.empty()) {
        m_state.setCursorTile(repeated.front());
        emit tileToShow(repeated.front());
    }
}

QMenu* TileGroupsController::contextMenu()
{
    // The menu is built once and kept. Its parent is the picker set at that time.
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(m_picker);
    m_menu->setObjectName(QStringLiteral("PickerMenu"));
    // Each menu item copies an action's text and calls the handler directly, without the take-over
    // checks on window and selection.
    const auto add = [this](ActionId id, auto handler) {
        QAction* item = m_menu->addAction(m_actions.action(id)->text(), this, handler);
        item->setObjectName(QStringLiteral("Picker") + m_actions.action(id)->objectName());
    };
    add(ActionId::EditCut, [this] { cut(); });
    add(ActionId::EditCopy, [this] { copy(); });
    add(ActionId::EditPaste, [this] { paste(); });
    add(ActionId::EditClear, [this] { deleteTiles(); });
    // The Clear item is relabelled, since in the picker it deletes tiles.
    m_menu->actions().back()->setText(tr("&Delete"));
    m_menu->addSeparator();
    for (const TransformItem& item : kTransforms) {
        add(item.id, [this, transform = item.transform] { transformEach(transform); });
        // A separator splits the flips and rotations from the shifts.
        if (item.id == ActionId::TileRotateCCW)
            m_menu->addSeparator();
    }
    m_menu->addSeparator();
    add(ActionId::TileFlipSelectionH, [this] { flipSelection(true, false); });
    add(ActionId::TileFlipSelectionV, [this] { flipSelection(false, true); });
    add(ActionId::EditFillSelection, [this] { fillSelection(); });
    m_menu->addSeparator();
    add(ActionId::EditSelectAll, [this] { selectAll(); });
    add(ActionId::EditSelectNone, [this] { selectNone(); });
    add(ActionId::EditFindTile, [this] { findTile(); });
    add(ActionId::EditSelectDuplicates, [this] { selectDuplicates(); });
    return m_menu;
}

void TileGroupsController::showContextMenu(const QPoint& globalPos)
{
    contextMenu()->popup(globalPos);
}

} // namespace pw
