#pragma once

#include "palettesettings.h"

#include <QUndoCommand>

namespace pw {

class TileDocument;

/// One undo step of the display colours: the whole palette state before and
/// after. It is a few hundred bytes, and keeping it whole means choosing a
/// colour and loading a file undo the same way. The set shown is no edit:
/// undo and redo leave it as it is.
class PaletteCommand : public QUndoCommand {
public:
    PaletteCommand(TileDocument& document, const QString& text, const PaletteSettings& before,
                   const PaletteSettings& after);

    void undo() override;
    void redo() override;

private:
    TileDocument& m_document;
    PaletteSettings m_before;
    PaletteSettings m_after;
};

} // namespace pw
