#pragma once

#include "tiledocument.h"

#include <QObject>

#include <array>

namespace pw {

/// What the user has chosen in the editor, apart from the document: the pen,
/// where the next picked tile goes, the box the commands act on, the tool,
/// Whole Block, the grid, which boxes are switched on, and the tiles selected
/// in the picker with its keyboard cursor. Widgets show it and
/// change it through it; each setter announces a real change once and ignores
/// a value out of range.
class EditorState : public QObject {
    Q_OBJECT
public:
    /// What a plain press on an edit box does; Shift+press always draws a line
    /// and Ctrl+press always picks a colour.
    enum class Tool { Pen, Fill, Pick };

    explicit EditorState(QObject* parent = nullptr);

    /// The pixel value the tools paint with, 0 to 3.
    int pen() const { return m_pen; }
    void setPen(int value);

    /// The box that the next tile picked in the browser goes into.
    int nextBox() const { return m_nextBox; }
    void setNextBox(int box);

    /// The box that the Edit and Tile menu commands act on.
    int activeBox() const { return m_activeBox; }
    void setActiveBox(int box);

    Tool tool() const { return m_tool; }
    void setTool(Tool tool);

    /// Whether tools and transforms treat the four boxes as one 16 x 16 picture.
    bool wholeBlock() const { return m_wholeBlock; }
    void setWholeBlock(bool on);

    /// Whether the edit boxes show the grid.
    bool gridShown() const { return m_gridShown; }
    void setGridShown(bool shown);

    /// Whether box takes edits: a switched-off box keeps its pixels whatever
    /// a tool or a transform does around it.
    bool boxEnabled(int box) const { return box >= 0 && box < kBoxCount && m_boxEnabled[box]; }
    void setBoxEnabled(int box, bool on);
    /// Whether every box is switched on, as a change to the whole block needs.
    bool allBoxesEnabled() const;

    /// The tiles selected in the picker; operations on groups of tiles act on them.
    const TileSelection& selection() const { return m_selection; }
    void setSelection(const TileSelection& selection);
    /// The picker's keyboard cursor: the tile (from 1) that Return picks and
    /// Shift+arrows extend the selection from; 0 before there is one.
    std::int32_t cursorTile() const { return m_cursorTile; }
    void setCursorTile(std::int32_t tile);

signals:
    void selectionChanged();
    void cursorTileChanged(std::int32_t tile);
    void penChanged(int value);
    void nextBoxChanged(int box);
    void activeBoxChanged(int box);
    void toolChanged(pw::EditorState::Tool tool);
    void wholeBlockChanged(bool on);
    void gridShownChanged(bool shown);
    void boxEnabledChanged(int box, bool on);

private:
    int m_pen = 0;
    int m_nextBox = 0;
    int m_activeBox = 0;
    Tool m_tool = Tool::Pen;
    bool m_wholeBlock = false;
    bool m_gridShown = false;
    std::array<bool, kBoxCount> m_boxEnabled{true, true, true, true};
    TileSelection m_selection;
    std::int32_t m_cursorTile = 0;
};

} // namespace pw
