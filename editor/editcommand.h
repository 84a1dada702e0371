#pragma once

#include "tiledocument.h"

#include <QUndoCommand>

#include <memory>
#include <unordered_map>
#include <vector>

namespace pw {

/// One undo step: what it changed in the boxes and in the bank, before and
/// after. Every kind of edit (a stroke, a pick, a paste, a commit, a revert)
/// is such a record with its own name, so undo and redo are the same two
/// loops whatever the edit was. Pixels are kept in the file's 16-byte form,
/// and each different 16 bytes of the bank's tiles once: a move of many tiles
/// writes the bytes it read elsewhere, and the cells it leaves all become the
/// same blank, so the step keeps less than both sides of every tile would take.
class EditCommand : public QUndoCommand {
public:
    struct BoxChange {
        int box;
        std::int32_t oldTile, newTile;
        TileBytes oldPixels, newPixels;
    };
    struct TileChange {
        std::int32_t tile;
        /// Where the bytes before and after lie in the command's own store.
        std::uint32_t oldBytes, newBytes;
    };

    EditCommand(TileDocument& document, const QString& text);

    void addBox(int box, const BoxContent& before, const BoxContent& after);
    void addTile(std::int32_t tile, const TileBytes& before, const TileBytes& after);
    bool isEmpty() const { return m_boxes.empty() && m_tiles.empty(); }
    /// How many tiles of the bank the step changes.
    std::size_t tileCount() const { return m_tiles.size(); }
    /// The memory the step keeps once it has been done: what an undo history of it costs.
    std::size_t keptBytes() const;

    void undo() override { apply(false); }
    void redo() override { apply(true); }

private:
    void apply(bool forward);
    std::uint32_t store(const TileBytes& bytes);

    struct BytesHash {
        std::size_t operator()(const TileBytes& bytes) const noexcept;
    };

    TileDocument& m_document;
    std::vector<BoxChange> m_boxes;
    std::vector<TileChange> m_tiles;
    /// Each different 16 bytes the tiles had or have, once.
    std::vector<TileBytes> m_bytes;
    /// Where each of m_bytes lies, while the command is being put together;
    /// dropped when it is first done.
    std::unique_ptr<std::unordered_map<TileBytes, std::uint32_t, BytesHash>> m_index;
};

TileBytes EncodeTile(const TilePixels& pixels);
TilePixels DecodeTile(const TileBytes& bytes);

} // namespace pw
