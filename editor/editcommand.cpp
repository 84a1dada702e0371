#include "editcommand.h"

namespace pw {

TileBytes EncodeTile(const TilePixels& pixels)
{
    TileBytes bytes;
    EncodeCHR(pixels.data(), bytes.data());
    return bytes;
}

TilePixels DecodeTile(const TileBytes& bytes)
{
    TilePixels pixels;
    DecodeCHR(bytes.data(), pixels.data());
    return pixels;
}

EditCommand::EditCommand(TileDocument& document, const QString& text) : m_document(document)
{
    setText(text);
}

void EditCommand::addBox(int box, const BoxContent& before, const BoxContent& after)
{
    m_boxes.push_back({box, before.tile, after.tile, EncodeTile(before.pixels), EncodeTile(after.pixels)});
}

void EditCommand::addTile(std::int32_t tile, const TileBytes& before, const TileBytes& after)
{
    m_tiles.push_back({tile, before, after});
}

void EditCommand::apply(bool forward)
{
    std::vector<std::int32_t> tiles;
    tiles.reserve(m_tiles.size());
    for (const TileChange& change : m_tiles) {
        m_document.applyTile(change.tile, forward ? change.newBytes : change.oldBytes);
        tiles.push_back(change.tile);
    }
    // Boxes after tiles, so that a box's uncommitted state is judged against the bank it goes with.
    for (const BoxChange& change : m_boxes)
        m_document.applyBox(change.box, {DecodeTile(forward ? change.newPixels : change.oldPixels),
                                         forward ? change.newTile : change.oldTile});
    m_document.announceTiles(tiles);
}

} // namespace pw
