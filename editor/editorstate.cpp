/*
 * Setters for the editor's choices. Each one checks its value's range, ignores a value equal to
 * the current one, stores the new value and then emits its one signal, so listeners see the state
 * already changed. isBox bounds every box index to 0 up to kBoxCount.
 */
#include "editorstate.h"

#include <algorithm>

namespace pw {

namespace {

bool isBox(int box)
{
    return box >= 0 && box < kBoxCount;
}

} // namespace

EditorState::EditorState(QObject* parent) : QObject(parent) { }

void EditorState::setPen(int value)
{
    // Only the four pixel values 0 to 3 are taken.
    if (value < 0 || value > 3 || value == m_pen)
        return;
    m_pen = value;
    emit penChanged(value);
}

void EditorState::setNextBox(int box)
{
    if (!isBox(box) || box == m_nextBox)
        return;
    m_nextBox = box;
    emit nextBoxChanged(box);
}

void EditorState::setActiveBox(int box)
{
    if (!isBox(box) || box == m_activeBox)
        return;
    m_activeBox = box;
    emit activeBoxChanged(box);
}

void EditorState::setTool(Tool tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged(tool);
}

void EditorState::setWholeBlock(bool on)
{
    if (on == m_wholeBlock)
        return;
    m_wholeBlock = on;
    emit wholeBlockChanged(on);
}

void EditorState::setGridShown(bool shown)
{
    if (shown == m_gridShown)
        return;
    m_gridShown = shown;
    emit gridShownChanged(shown);
}

void EditorState::setBoxEnabled(int box, bool on)
{
    if (!isBox(box) || m_boxEnabled[box] == on)
        return;
    m_boxEnabled[box] = on;
    emit boxEnabledChanged(box, on);
}

bool EditorState::allBoxesEnabled() const
{
    // True with the default array, where every box starts switched on.
    return std::all_of(m_boxEnabled.begin(), m_boxEnabled.end(), [](bool on) { return on; });
}

void EditorState::setSelection(const TileSelection& selection)
{
    // Depends on TileSelection's equality, so an equal selection emits nothing.
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void EditorState::setCursorTile(std::int32_t tile)
{
    // A negative tile is ignored; 0 is accepted and stands for having no cursor.
    if (tile < 0 || tile == m_cursorTile)
        return;
    m_cursorTile = tile;
    emit cursorTileChanged(tile);
}

} // namespace pw
