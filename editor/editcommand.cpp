/*
 * Records one undo step and plays it either way. Tiles are converted between pixels and their
 * 16-byte form. A box change keeps both sides' tile numbers and bytes. A bank change keeps two
 * indexes into a byte store that store fills without duplicates, using a hash index while the step
 * is being built. The first undo or redo drops that index and trims the vectors. apply then writes
 * the tiles, then the boxes, and announces the changed tiles once.
 */
#include "editcommand.h"

#include <string_view>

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

std::size_t EditCommand::BytesHash::operator()(const TileBytes& bytes) const noexcept
{
    // Hashes the 16 bytes as a string_view over the array's raw storage.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::uint32_t EditCommand::store(const TileBytes& bytes)
{
    if (!m_index)
        m_index = std::make_unique<std::unordered_map<TileBytes, std::uint32_t, BytesHash>>();
    // New bytes get the next free index and are appended. Bytes already seen return their earlier
    // index: every cell a move leaves blank shares one entry.
    const auto [at, added] = m_index->try_emplace(bytes, std::uint32_t(m_bytes.size()));
    if (added)
        m_bytes.push_back(bytes);
    return at->second;
}

void EditCommand::addTile(std::int32_t tile, const TileBytes& before, const TileBytes& after)
{
    // Before is stored first, so when both sides are new, before gets index n and after gets n+1.
    const std::uint32_t old = store(before);
    m_tiles.push_back({tile, old, store(after)});
}

std::size_t EditCommand::keptBytes() const
{
    // An estimate: the vectors' capacities, plus, while the index lives, each entry's key, value
    // and two pointers of node overhead, and one pointer per bucket.
    std::size_t bytes = sizeof(*this) + m_boxes.capacity() * sizeof(BoxChange) + m_tiles.capacity() * sizeof(TileChange)
                        + m_bytes.capacity() * sizeof(TileBytes);
    if (m_index)
        bytes += m_index->size() * (sizeof(TileBytes) + sizeof(std::uint32_t) + 2 * sizeof(void*))
                 + m_index->bucket_count() * sizeof(void*);
    return bytes;
}

void EditCommand::apply(bool forward)
{
    // m_index is set only until the first apply, so the trimming happens once.
    if (m_index) {
        // Put together: only what undo and redo read is kept from now on.
        m_index.reset();
        m_tiles.shrink_to_fit();
        m_bytes.shrink_to_fit();
    }
    std::vector<std::int32_t> tiles;
    tiles.reserve(m_tiles.size());
    for (const TileChange& change : m_tiles) {
        m_document.applyTile(change.tile, m_bytes[forward ? change.newBytes : change.oldBytes]);
        tiles.push_back(change.tile);
    }
    // Boxes after tiles, so that a box's uncommitted state is judged against the bank it goes with.
    for (const BoxChange& change : m_boxes)
        m_document.applyBox(change.box, {DecodeTile(forward ? change.newPixels : change.oldPixels),
                                         forward ? change.newTile : change.oldTile});
    // One announcement for all the tiles, in the order they were recorded.
    m_document.announceTiles(tiles);
}

} // namespace pw
