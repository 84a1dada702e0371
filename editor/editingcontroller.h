#pragma once

#include "transform.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace pw {

class ActionRegistry;
class Dialogs;
class EditorState;
class TileDocument;

/// Editing the boxes: the clipboard (a box, the 2x2 block), the Tile menu's
/// transforms and colour swap, the Edit commands on the active box, tiles out
/// to and in from images, and loading tiles picked in the browser into the
/// next box. Owns those menu items' handlers and enabled states.
class EditingController : public QObject {
    Q_OBJECT
public:
    EditingController(TileDocument& document, EditorState& state, ActionRegistry& actions, Dialogs& dialogs,
                      QWidget* parent);

    /// Copies a box's tile to the clipboard.
    void copyBox(int box);
    /// Pastes the clipboard's tile (or picture) into a box.
    void pasteIntoBox(int box);
    /// Copies the four boxes as one 16x16 picture.
    void copyBlock();
    /// Pastes a 16x16 picture into the four boxes as one undo step.
    void pasteBlock();

    /// Flips, turns or shifts the active box or the whole block, as one undo
    /// step. Refused with a beep when that would change a disabled box or move
    /// pixels into or out of one: on the block, every box must be enabled.
    void transform(TileTransform transform);
    /// Asks for two values and exchanges them in the active box, or in every
    /// enabled box of the block (a swap moves no pixel, so a disabled box
    /// simply keeps its own).
    void swapColours();
    /// Copies the active box to the clipboard, then clears it (one undo step).
    void cut();
    /// Copies the active box to the clipboard.
    void copy();
    /// Pastes the clipboard's tile into the active box.
    void paste();
    /// Sets every pixel of the active box to 0.
    void clear();

    /// Asks which tiles and where, and writes them as a PNG sheet.
    void exportImage();
    /// Asks for an image and which tiles it goes into, and puts it in the bank
    /// as one undo step; the file changes only with Save.
    void importImage();

    /// Loads a tile picked in the browser into the next box and moves the
    /// next box on (a pair of tiles into its column in 8x16 mode).
    void pickIntoNextBox(std::int32_t tile);

    /// Looks at the clipboard again and enables the Edit items that can act
    /// on the active box now.
    void clipboardChanged();

private:
    void updateEditItems();
    /// Loads the 8x16 pair of tile into the column of the next box.
    void pickPairIntoNextColumn(std::int32_t tile);

    TileDocument& m_doc;
    EditorState& m_state;
    ActionRegistry& m_actions;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    /// Whether the clipboard holds a tile, kept from its last change: asking
    /// another program's clipboard at every click could stall the window.
    bool m_clipboardHoldsTile = false;
};

} // namespace pw
