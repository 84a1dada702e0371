#pragma once

#include "tiledocument.h"

#include <QUndoCommand>

#include <vector>

namespace pw {

/// One undo step: what it changed in the boxes and in the bank, before and
/// after. Every kind of edit (a stroke, a pick, a paste, a commit, a revert)
/// is such a record with its own name, so undo and redo are the same two
/// loops whatever the edit was. Pixels are kept in the file's 16-byte form.
class EditCommand : public QUndoCommand {
public:
    struct BoxChange {
        int box;
        std::int32_t oldTile, newTile;
        TileBytes oldPixels, newPixels;
    };
    struct TileChange {
        std::int32_t tile;
        TileBytes oldBytes, newBytes;
    };

    EditCommand(TileDocument& document, const QString& text);

    void addBox(int box, const BoxContent& before, const BoxContent& after);
    void addTile(std::int32_t tile, const TileBytes& before, const TileBytes& after);
    bool isEmpty() const { return m_boxes.empty() && m_tiles.empty(); }

    void undo() override { apply(false); }
    void redo() override { apply(true); }

private:
    void apply(bool forward);

    TileDocument& m_document;
    std::vector<BoxChange> m_boxes;
    std::vector<TileChange> m_tiles;
};

TileBytes EncodeTile(const TilePixels& pixels);
TilePixels DecodeTile(const TileBytes& bytes);

} // namespace pw
