// Where the tiles start in the file, how they are numbered and ordered.
#include "mainwindow.h"

#include "actionregistry.h"
#include "dialogs.h"
#include "editorstate.h"
#include "filename.h"
#include "messages.h"
#include "numbers.h"
#include "problems.h"

#include <QAction>

namespace pw {

namespace {

constexpr ActionId kMoveItems[]
    = {ActionId::ViewGoToOffset, ActionId::ViewOffsetBackByte, ActionId::ViewOffsetForwardByte,
       ActionId::ViewOffsetBackTile, ActionId::ViewOffsetForwardTile};

QString offsetText(std::int64_t offset)
{
    return QString::fromStdString(FormatOffset(offset));
}

} // namespace

void MainWindow::addRegionMenuHandlers()
{
    using enum ActionId;
    const std::pair<ActionId, std::int64_t> moves[] = {
        {ViewOffsetBackByte, -1},
        {ViewOffsetForwardByte, 1},
        {ViewOffsetBackTile, -kTileBytes},
        {ViewOffsetForwardTile, kTileBytes},
    };
    for (const auto& [id, delta] : moves)
        m_actions.onTriggered(id, this, [this, delta = delta] { moveRegionBy(delta); });
    m_actions.onTriggered(this, {
                                    {ViewGoToOffset, &MainWindow::ViewGoToOffset_Action},
                                    {ViewWholeFile, &MainWindow::ViewWholeFile_Action},
                                    {View8x16, &MainWindow::View8x16_Action},
                                });
    m_actions.onTriggered(ViewNumbersDecimal, this, [this] { ViewNumbers_Action(NumberStyle::Decimal); });
    m_actions.onTriggered(ViewNumbersHex, this, [this] { ViewNumbers_Action(NumberStyle::Hex); });

    connect(&m_doc, &TileDocument::reset, this, &MainWindow::followRegion);
    // The options may change from elsewhere (remembered from the last run):
    // the check marks follow them.
    const auto followOptions = [this] {
        const ViewOptions& options = m_doc.viewOptions();
        const bool hex = options.numberStyle() == NumberStyle::Hex;
        action(hex ? ActionId::ViewNumbersHex : ActionId::ViewNumbersDecimal)->setChecked(true);
        action(ActionId::View8x16)->setChecked(options.spritePairs());
        for (int box = 0; box < kBoxCount; ++box)
            updateCaption(box);
    };
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, followOptions);
    followOptions();
    followRegion();
}

void MainWindow::followRegion()
{
    // Available on every file with a tile in it: where the header fixes the
    // tiles, a move shows them from the whole file instead (and says so).
    const auto [first, last] = regionStarts();
    const bool movable = m_doc.isOpen() && first <= last;
    for (const ActionId id : kMoveItems)
        action(id)->setEnabled(movable);
    action(ActionId::ViewWholeFile)->setChecked(m_wholeFile);
}

bool MainWindow::regionMovable() const
{
    if (!m_doc.isOpen() || (!m_wholeFile && !m_doc.core().openedLayout().prgTiles))
        return false; // where the header puts them, and nowhere else
    const auto [first, last] = regionStarts();
    return first <= last;
}

std::pair<std::int64_t, std::int64_t> MainWindow::regionStarts() const
{
    const Document& core = m_doc.core();
    const Layout& opened = core.openedLayout();
    // PRG data shown as tiles may start anywhere after the header: the header
    // itself is no tile data, and a save must not write over it by accident.
    // Anywhere else a move shows tiles from the whole file.
    const std::int64_t first = !m_wholeFile && opened.prgTiles ? opened.location : 0;
    return {first, std::min(core.fileSize() - kTileBytes, kMaxRegionStart)};
}

bool MainWindow::confirmLeavingRegion()
{
    // Only edits are lost: an untitled document's bytes stay as they are.
    if (!m_doc.hasEdits())
        return true;
    switch (dialogs().askToSave(this, messages::saveChangesBeforeMoving(m_doc.displayName()))) {
    case Dialogs::SaveChoice::Save: m_doc.commitAllBoxes(); return saveToOpenFile();
    case Dialogs::SaveChoice::Discard: return true;
    case Dialogs::SaveChoice::Cancel: break;
    }
    return false;
}

bool MainWindow::moveRegionTo(std::int64_t location)
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        dialogs().alert(this, messages::regionNotMovable());
        return false;
    }
    // Tiles where the header puts them move only as part of the whole file.
    const bool toWholeFile = !regionMovable();
    if (location == m_doc.core().location() && !toWholeFile)
        return true;
    if (m_saving || !confirmLeavingRegion())
        return false;
    if (const Status status = m_doc.moveRegion(location, kMaxTiles); !status) {
        dialogs().alert(this, messages::problem(status));
        return false;
    }
    if (toWholeFile) {
        m_wholeFile = true;
        followRegion();
        m_doc.tellStatus(messages::nowWholeFile());
    }
    return true;
}

void MainWindow::moveRegionBy(std::int64_t delta)
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        dialogs().beep();
        return;
    }
    const std::int64_t location = std::clamp(m_doc.core().location() + delta, first, last);
    if (location == m_doc.core().location() && regionMovable()) {
        dialogs().beep(); // already at that end
        return;
    }
    moveRegionTo(location);
}

void MainWindow::ViewGoToOffset_Action()
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        dialogs().alert(this, messages::regionNotMovable());
        return;
    }
    const QString range = messages::offsetRange(offsetText(first), offsetText(last));
    const std::optional<QString> answer
        = dialogs().askText(this, messages::offsetPrompt(range), offsetText(m_doc.core().location()));
    if (!answer)
        return;
    const QByteArray text = answer->trimmed().toLatin1();
    const std::optional<std::int64_t> location = ParseNumber(std::string_view(text.constData(), text.size()));
    if (!location) {
        dialogs().alert(this, messages::notAnOffset(answer->trimmed()));
        return;
    }
    if (*location < first || *location > last) {
        dialogs().alert(this, messages::offsetOutOfRange(offsetText(*location), range));
        return;
    }
    moveRegionTo(*location);
}

void MainWindow::ViewWholeFile_Action()
{
    // Qt has flipped the check mark already; it is put right by followRegion.
    const bool wanted = !m_wholeFile;
    if (m_saving || !confirmLeavingRegion()) {
        followRegion();
        return;
    }
    if (wanted) {
        if (const Status status = m_doc.moveRegion(0, kMaxTiles); !status) {
            dialogs().alert(this, messages::problem(status));
            followRegion();
            return;
        }
    }
    m_wholeFile = wanted;
    if (!wanted)
        m_doc.resetRegion(); // starts the views afresh, and with them followRegion
    followRegion();
}

bool MainWindow::restoreRegion(std::int64_t location)
{
    // Where PRG data as tiles does not reach, the tiles were shown from the whole file.
    const Layout& opened = m_doc.core().openedLayout();
    m_wholeFile = !opened.prgTiles || location < opened.location;
    if (const Status status = m_doc.moveRegion(location, kMaxTiles); !status) {
        m_wholeFile = false;
        followRegion();
        dialogs().alert(this, messages::regionNotRestored(offsetText(location), messages::problem(status)));
        return false;
    }
    return true;
}

void MainWindow::ViewNumbers_Action(NumberStyle style)
{
    m_doc.viewOptions().setNumberStyle(style);
    const bool hex = style == NumberStyle::Hex;
    action(hex ? ActionId::ViewNumbersHex : ActionId::ViewNumbersDecimal)->setChecked(true);
}

void MainWindow::View8x16_Action()
{
    m_doc.viewOptions().setSpritePairs(action(ActionId::View8x16)->isChecked());
}

void MainWindow::pickPairIntoNextColumn(std::int32_t tile)
{
    // As the PPU draws an 8x16 sprite: the odd tile (from 1) above the next one.
    const std::int32_t top = tile - (tile - 1) % 2;
    const int column = m_state->nextBox() % 2;
    m_doc.pickTiles({{column, top}, {column + 2, top + 1}});
    m_state->setNextBox((column + 1) % 2);
}

} // namespace pw
