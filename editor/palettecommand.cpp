#include "palettecommand.h"

#include "tiledocument.h"

namespace pw {

PaletteCommand::PaletteCommand(TileDocument& document, const QString& text, const PaletteSettings& before,
                               const PaletteSettings& after)
    : m_document(document), m_before(before), m_after(after)
{
    setText(text);
}

void PaletteCommand::undo()
{
    m_document.applyPalette(m_before);
}

void PaletteCommand::redo()
{
    m_document.applyPalette(m_after);
}

} // namespace pw
