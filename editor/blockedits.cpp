/*
 * Edits the document's four boxes either as one 16 x 16 picture or box by box, and each edit goes
 * to the document as one named undo step. BlockPicture and SetBlockPicture convert between the
 * boxes and that picture. TransformBoxes picks one of the two forms from the editor state. A value
 * swap is split into choosing boxes with SwapTargets and applying with SwapValuesInBoxes.
 */
#include "blockedits.h"

#include "editorstate.h"

#include <optional>

namespace pw {

PixelPicture BlockPicture(const TileDocument& document)
{
    std::array<TilePixels, kBlockTiles> tiles;
    for (int box = 0; box < kBoxCount; ++box)
        tiles[box] = document.box(box).pixels;
    return PictureFromBlock(tiles);
}

void SetBlockPicture(TileDocument& document, const PixelPicture& picture, const QString& text)
{
    const std::array<TilePixels, kBlockTiles> tiles = BlockFromPicture(picture);
    // One slot per box, where an empty slot leaves that box out; this loop fills every slot,
    // including boxes whose pixels come out the same.
    std::array<std::optional<TilePixels>, kBoxCount> changes;
    for (int box = 0; box < kBoxCount; ++box)
        changes[box] = tiles[box];
    document.changeBoxes(changes, text);
}

bool TransformBoxes(TileDocument& document, const EditorState& state, TileTransform transform, const QString& text)
{
    if (state.wholeBlock()) {
        // A disabled box cannot stay put while the picture moves around it, nor
        // take part: the whole block moves or nothing does.
        if (!state.allBoxesEnabled())
            return false;
        // Round trip: the boxes become one picture, which is transformed and then cut back into
        // four boxes, so pixels can cross between boxes.
        SetBlockPicture(document, ApplyTransform(BlockPicture(document), transform), text);
        return true;
    }
    const int box = state.activeBox();
    if (!state.boxEnabled(box))
        return false;
    document.setBoxPixels(box, ApplyTransform(document.box(box).pixels, transform), text);
    return true;
}

std::array<bool, kBoxCount> SwapTargets(const EditorState& state)
{
    // Starts all false; a box is set only when it is in scope and enabled.
    std::array<bool, kBoxCount> targets{};
    for (int box = 0; box < kBoxCount; ++box)
        targets[box] = (state.wholeBlock() || box == state.activeBox()) && state.boxEnabled(box);
    return targets;
}

void SwapValuesInBoxes(TileDocument& document, const std::array<bool, kBoxCount>& targets, std::uint8_t a,
                       std::uint8_t b, const QString& text)
{
    // Slots of boxes that are not targeted stay empty, so changeBoxes does not touch them.
    std::array<std::optional<TilePixels>, kBoxCount> changes;
    for (int box = 0; box < kBoxCount; ++box)
        if (targets[box])
            changes[box] = SwapValues(document.box(box).pixels, a, b);
    document.changeBoxes(changes, text);
}

} // namespace pw
