#pragma once

#include "arrangement.h"
#include "chr.h"

#include <QPoint>

#include <optional>
#include <vector>

namespace pw {

class EditorState;
class TileDocument;

/// The tools of an arrangement: pen, line, fill and pick, as in the edit
/// boxes, but in arrangement pixels, each of which is a pixel of the bank tile
/// its cell shows. Painting writes into those tiles, so a tile shown in
/// several cells changes in all of them; a press, its drags and its release
/// are one undo step.
class ArrangementTools {
public:
    ArrangementTools(TileDocument& document, EditorState& state);

    /// A press at an arrangement pixel: Shift draws a line from the last pixel
    /// painted, Ctrl picks, else the state's tool. Answers whether drags follow.
    bool press(const Arrangement& arrangement, const QPoint& pixel, Qt::KeyboardModifiers keys = {});
    void drag(const Arrangement& arrangement, const QPoint& pixel);
    void release();

private:
    void paint(const Arrangement& arrangement, const QPoint& pixel);
    void paintLine(const Arrangement& arrangement, const QPoint& from, const QPoint& to);
    void fill(const Arrangement& arrangement, const QPoint& pixel);
    void pick(const Arrangement& arrangement, const QPoint& pixel);

    TileDocument& m_doc;
    EditorState& m_state;
    bool m_painting = false;
    /// The last pixel painted: where a drag joins on and a Shift+press line starts.
    QPoint m_last{-1, -1};
};

/// Whether an arrangement has the pixel (x, y).
inline bool HasPixel(const Arrangement& arrangement, const QPoint& pixel)
{
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < arrangement.width * kTileSide
           && pixel.y() < arrangement.height * kTileSide;
}

/// The pixel value an arrangement shows at (x, y); -1 on an empty cell or
/// outside it.
int ArrangementValue(const Arrangement& arrangement, const TileDocument& document, int x, int y);

} // namespace pw

namespace pw {

/// Cell edits, as the arrangement after them.
namespace cells {
/// The cell emptied (a nametable's cell shows tile number 0 instead).
Arrangement emptied(Arrangement arrangement, int x, int y);
/// The cell flipped (never its tile); nametables have no flips: unchanged.
Arrangement flipped(Arrangement arrangement, int x, int y, bool horizontal);
/// The cell shown in set (a nametable: its 2x2 area, sets 0-3); a set out of
/// range leaves it unchanged.
Arrangement inSet(Arrangement arrangement, int x, int y, int set);
/// A rectangle of bank tiles (from 1) laid from the cell (x, y), row by row,
/// cut at the arrangement's edges. A nametable takes only tiles of its
/// pattern table. Answers nullopt when no tile lands.
std::optional<Arrangement> dropped(Arrangement arrangement, int x, int y, int width,
                                   const std::vector<std::int32_t>& tiles);
} // namespace cells

} // namespace pw
