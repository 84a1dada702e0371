#include "palettecommand.h"

#include "tiledocument.h"

namespace pw {

PaletteCommand::PaletteCommand(TileDocument& document, const QString& text, const PaletteSettings& before,
                               const PaletteSettings& after)
    : m_document(document), m_before(before), m_after(after)
{
    setText(text);
}

namespace {

// The colours change; the set shown stays the one the user looks at now.
PaletteSettings keepingShownSet(PaletteSettings settings, const TileDocument& document)
{
    settings.shownSet = document.shownSet();
    return settings;
}

} // namespace

void PaletteCommand::undo()
{
    m_document.applyPalette(keepingShownSet(m_before, m_document));
}

void PaletteCommand::redo()
{
    m_document.applyPalette(keepingShownSet(m_after, m_document));
}

} // namespace pw
