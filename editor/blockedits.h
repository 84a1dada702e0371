#pragma once

#include "picture.h"
#include "tiledocument.h"
#include "transform.h"

#include <array>

namespace pw {

class EditorState;

/// The four boxes' pixels as one 16 x 16 picture.
PixelPicture BlockPicture(const TileDocument& document);

/// Puts a 16 x 16 picture into the four boxes as one undo step named text;
/// boxes whose pixels stay the same are left out of it.
void SetBlockPicture(TileDocument& document, const PixelPicture& picture, const QString& text);

/// Flips, turns or shifts the active box, or the four boxes on the whole
/// block, as one undo step named text. False (nothing changed) when that would
/// change a disabled box or move pixels into or out of one: on the block,
/// every box must be switched on.
bool TransformBoxes(TileDocument& document, const EditorState& state, TileTransform transform, const QString& text);

/// The boxes an exchange of two values acts on: the active box, or every box
/// on the whole block, as long as it is switched on. A swap moves no pixel,
/// so a disabled box simply keeps its own.
std::array<bool, kBoxCount> SwapTargets(const EditorState& state);

/// Exchanges values a and b in the target boxes, as one undo step named text.
void SwapValuesInBoxes(TileDocument& document, const std::array<bool, kBoxCount>& targets, std::uint8_t a,
                       std::uint8_t b, const QString& text);

} // namespace pw
