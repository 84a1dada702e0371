#include "documentcaptions.h"

#include "boxinfo.h"
#include "messages.h"

#include <QAction>
#include <QGroupBox>
#include <QUndoStack>
#include <QWidget>

#include <algorithm>

namespace pw {

DocumentCaptions::DocumentCaptions(TileDocument& document, QWidget& window,
                                   const std::array<QGroupBox*, kBoxCount>& boxes, QAction& undo, QAction& redo)
    : QObject(&window), m_doc(document), m_window(window), m_undo(undo), m_redo(redo)
{
    for (int box = 0; box < kBoxCount; ++box)
        m_captions[box].group = boxes[box];

    connect(&m_doc, &TileDocument::boxChanged, this, &DocumentCaptions::updateCaption);
    connect(&m_doc, &TileDocument::boxPixelChanged, this, [this](int box, int, int) {
        // The stroke may make the box differ from its tile or match it again,
        // which no other announcement tells when the file as a whole was
        // already modified. Looked at per pixel, so the caption is rebuilt
        // only when its mark changes.
        if (m_doc.boxUncommitted(box) != m_captions[box].uncommitted)
            updateCaption(box);
    });
    connect(&m_doc, &TileDocument::modifiedChanged, this, [this](bool modified) {
        m_window.setWindowModified(modified);
        // A box's caption marks its uncommitted pixels, which a commit or an
        // undo elsewhere may have changed.
        updateCaptions();
    });
    connect(&m_doc, &TileDocument::tilesChanged, this, [this](const std::vector<std::int32_t>& tiles) {
        // Only a box bound to a changed tile can have gained or lost its mark.
        for (int box = 0; box < kBoxCount; ++box)
            if (std::find(tiles.begin(), tiles.end(), m_doc.box(box).tile) != tiles.end())
                updateCaption(box);
    });
    connect(&m_doc, &TileDocument::reset, this, [this] {
        updateTitle();
        updateCaptions();
    });
    connect(&m_doc, &TileDocument::pathChanged, this, &DocumentCaptions::updateTitle);
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, &DocumentCaptions::updateCaptions);
    // Every change of what can be undone or redone, and of their names, moves
    // the index (a save that only marks the stack clean changes neither).
    connect(m_doc.undoStack(), &QUndoStack::indexChanged, this, &DocumentCaptions::updateUndoItems);
}

void DocumentCaptions::showAll()
{
    updateTitle();
    updateUndoItems();
    updateCaptions();
}

void DocumentCaptions::updateTitle()
{
    m_window.setWindowTitle(
        messages::windowTitle(m_doc.isOpen() ? m_doc.displayName() : QString(), m_doc.isReadOnly()));
    m_window.setWindowModified(m_doc.isModified());
}

void DocumentCaptions::updateUndoItems()
{
    // A new text makes the menu lay itself out again: only when it changes.
    auto show = [](QAction& item, bool enabled, const QString& text) {
        if (item.isEnabled() != enabled)
            item.setEnabled(enabled);
        if (item.text() != text)
            item.setText(text);
    };
    const QUndoStack* stack = m_doc.undoStack();
    show(m_undo, stack->canUndo(), messages::undoItem(stack->canUndo(), stack->undoText()));
    show(m_redo, stack->canRedo(), messages::redoItem(stack->canRedo(), stack->redoText()));
}

void DocumentCaptions::updateCaptions()
{
    for (int box = 0; box < kBoxCount; ++box)
        updateCaption(box);
}

void DocumentCaptions::updateCaption(int box)
{
    // The number says which tile the box is bound to; an asterisk, that it
    // holds pixels its tile in the bank does not have yet.
    Caption& shown = m_captions[box];
    const std::int32_t tile = m_doc.box(box).tile;
    const NumberStyle style = m_doc.viewOptions().numberStyle();
    const bool uncommitted = m_doc.boxUncommitted(box);
    if (tile == shown.tile && style == shown.style && uncommitted == shown.uncommitted)
        return;
    shown.tile = tile;
    shown.style = style;
    shown.uncommitted = uncommitted;
    const QString caption = messages::boxCaption(QString::fromLatin1(kBoxes[box].place), tile, style, uncommitted);
    if (shown.group->title() != caption)
        shown.group->setTitle(caption);
}

} // namespace pw
