#include "regioncontroller.h"

#include "actionregistry.h"
#include "dialogs.h"
#include "filecontroller.h"
#include "messages.h"
#include "numbers.h"
#include "problems.h"
#include "tiledocument.h"

#include <QAction>

#include <algorithm>
#include <memory>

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

RegionController::RegionController(TileDocument& document, FileController& files, ActionRegistry& actions,
                                   Dialogs& dialogs, QWidget* parent)
    : QObject(parent), m_doc(document), m_files(files), m_actions(actions), m_dialogs(dialogs), m_parent(parent)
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
                                    {ViewGoToOffset, &RegionController::goToOffset},
                                    {ViewWholeFile, &RegionController::toggleWholeFile},
                                });
    connect(&m_doc, &TileDocument::reset, this, &RegionController::followRegion);
    // What was chosen for the file before does not carry over to another one.
    connect(&m_doc, &TileDocument::fileAdopted, this, [this] {
        m_wholeFile = false;
        followRegion();
    });
    m_files.setRegionRestorer([this](std::int64_t location) { return restoreRegion(location); });
    followRegion();
}

void RegionController::followRegion()
{
    // Available on every file with a tile in it: where the header fixes the
    // tiles, a move shows them from the whole file instead (and says so).
    const auto [first, last] = regionStarts();
    const bool movable = m_doc.isOpen() && first <= last;
    for (const ActionId id : kMoveItems)
        m_actions.action(id)->setEnabled(movable);
    m_actions.action(ActionId::ViewWholeFile)->setChecked(m_wholeFile);
}

bool RegionController::regionMovable() const
{
    if (!m_doc.isOpen() || (!m_wholeFile && !m_doc.core().openedLayout().prgTiles))
        return false; // where the header puts them, and nowhere else
    const auto [first, last] = regionStarts();
    return first <= last;
}

std::pair<std::int64_t, std::int64_t> RegionController::regionStarts() const
{
    const Document& core = m_doc.core();
    const Layout& opened = core.openedLayout();
    // PRG data shown as tiles may start anywhere after the header: the header
    // itself is no tile data, and a save must not write over it by accident.
    // Anywhere else a move shows tiles from the whole file.
    const std::int64_t first = !m_wholeFile && opened.prgTiles ? opened.location : 0;
    return {first, std::min(core.fileSize() - kTileBytes, kMaxRegionStart)};
}

void RegionController::leaveRegionThen(std::function<void()> proceed)
{
    // Only edits are lost: an untitled document's bytes stay as they are.
    if (!m_doc.hasEdits())
        return proceed();
    switch (m_dialogs.askToSave(m_parent, messages::saveChangesBeforeMoving(m_doc.displayName()))) {
    case Dialogs::SaveChoice::Save:
        m_doc.commitAllBoxes();
        m_files.saveThen([proceed = std::move(proceed)](bool saved) {
            if (saved)
                proceed();
        });
        return;
    case Dialogs::SaveChoice::Discard: proceed(); return;
    case Dialogs::SaveChoice::Cancel: break;
    }
}

bool RegionController::moveRegionTo(std::int64_t location)
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        m_dialogs.alert(m_parent, messages::regionNotMovable());
        return false;
    }
    // Tiles where the header puts them move only as part of the whole file.
    const bool toWholeFile = !regionMovable();
    if (location == m_doc.core().location() && !toWholeFile)
        return true;
    if (m_files.isSaving())
        return false;
    auto moved = std::make_shared<bool>(false);
    leaveRegionThen([this, location, toWholeFile, moved] { *moved = showRegionFrom(location, toWholeFile); });
    return *moved;
}

bool RegionController::showRegionFrom(std::int64_t location, bool toWholeFile)
{
    if (const Status status = m_doc.moveRegion(location, kMaxTiles); !status) {
        m_dialogs.alert(m_parent, messages::problem(status));
        return false;
    }
    if (toWholeFile) {
        m_wholeFile = true;
        followRegion();
        m_doc.tellStatus(messages::nowWholeFile());
    }
    return true;
}

void RegionController::moveRegionBy(std::int64_t delta)
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        m_dialogs.beep();
        return;
    }
    const std::int64_t location = std::clamp(m_doc.core().location() + delta, first, last);
    if (location == m_doc.core().location() && regionMovable()) {
        m_dialogs.beep(); // already at that end
        return;
    }
    moveRegionTo(location);
}

void RegionController::goToOffset()
{
    const auto [first, last] = regionStarts();
    if (!m_doc.isOpen() || first > last) {
        m_dialogs.alert(m_parent, messages::regionNotMovable());
        return;
    }
    const QString range = messages::offsetRange(offsetText(first), offsetText(last));
    const std::optional<QString> answer
        = m_dialogs.askText(m_parent, messages::offsetPrompt(range), offsetText(m_doc.core().location()));
    if (!answer)
        return;
    const QByteArray text = answer->trimmed().toLatin1();
    const std::optional<std::int64_t> location = ParseNumber(std::string_view(text.constData(), text.size()));
    if (!location) {
        m_dialogs.alert(m_parent, messages::notAnOffset(answer->trimmed()));
        return;
    }
    if (*location < first || *location > last) {
        m_dialogs.alert(m_parent, messages::offsetOutOfRange(offsetText(*location), range));
        return;
    }
    moveRegionTo(*location);
}

void RegionController::toggleWholeFile()
{
    // Qt has flipped the check mark already; it is put right by followRegion.
    const bool wanted = !m_wholeFile;
    followRegion();
    if (m_files.isSaving())
        return;
    leaveRegionThen([this, wanted] {
        if (wanted) {
            if (const Status status = m_doc.moveRegion(0, kMaxTiles); !status) {
                m_dialogs.alert(m_parent, messages::problem(status));
                return;
            }
        }
        m_wholeFile = wanted;
        if (!wanted)
            m_doc.resetRegion(); // starts the views afresh, and with them followRegion
        followRegion();
    });
}

bool RegionController::restoreRegion(std::int64_t location)
{
    // Where PRG data as tiles does not reach, the tiles were shown from the whole file.
    const Layout& opened = m_doc.core().openedLayout();
    m_wholeFile = !opened.prgTiles || location < opened.location;
    if (const Status status = m_doc.moveRegion(location, kMaxTiles); !status) {
        m_wholeFile = false;
        followRegion();
        m_dialogs.alert(m_parent, messages::regionNotRestored(offsetText(location), messages::problem(status)));
        return false;
    }
    return true;
}

} // namespace pw
