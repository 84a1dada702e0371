#pragma once

#include "canvas.h"
#include "tiledocument.h"

#include <array>

namespace pw {

class EditorState;
class TileDocument;
class Tools;

inline constexpr int kEditScale = 16;
inline constexpr int kPreviewScale = 2;

/// The large canvas of one box: its pixels from the document, the grid and a
/// switched-off box as the editor state says. Presses, drags and releases go
/// to the tools in the block's pixel coordinates.
class EditCanvas : public Canvas {
    Q_OBJECT
public:
    EditCanvas(int box, const QString& name, const QRect& geometry, TileDocument& document, EditorState& state,
               Tools& tools, QWidget* parent);

protected:
    void paint(QPainter& painter, const QRect& area) override;
    bool press(int x, int y, bool contextual) override;
    void drag(int x, int y) override;
    void release() override;

private:
    int m_box;
    TileDocument& m_doc;
    EditorState& m_state;
    Tools& m_tools;
};

/// The small picture of one box's pixels, at the size the tiles have on screen.
class BoxPreview : public Canvas {
    Q_OBJECT
public:
    BoxPreview(int box, const QString& name, const QRect& geometry, TileDocument& document, EditorState& state,
               QWidget* parent);

protected:
    void paint(QPainter& painter, const QRect& area) override;

private:
    int m_box;
    TileDocument& m_doc;
    EditorState& m_state;
};

/// The four colours of the set shown, with a marker under the pen's. A click
/// chooses the pen; a contextual click asks for a swatch's colour.
class SwatchBar : public Canvas {
    Q_OBJECT
public:
    SwatchBar(const QRect& geometry, TileDocument& document, EditorState& state, QWidget* parent);

signals:
    /// The user asked to choose the NES colour of swatch (its pixel value).
    void colourAsked(int swatch);

protected:
    void paint(QPainter& painter, const QRect& area) override;
    bool press(int x, int y, bool contextual) override;

private:
    TileDocument& m_doc;
    EditorState& m_state;
};

/// The 2x2 selector of the box the next tile picked in the browser goes into.
class NextBoxIndicator : public Canvas {
    Q_OBJECT
public:
    NextBoxIndicator(const QRect& geometry, EditorState& state, QWidget* parent);

protected:
    void paint(QPainter& painter, const QRect& area) override;
    bool press(int x, int y, bool contextual) override;

private:
    EditorState& m_state;
};

/// The ring around the active box, or around all four boxes while the tools
/// take them as one (Whole Block). It lies beneath the edit canvases, so it
/// shows along the boxes' outer edges only.
class ActiveBoxFrame : public Canvas {
    Q_OBJECT
public:
    ActiveBoxFrame(const std::array<EditCanvas*, kBoxCount>& boxes, EditorState& state, QWidget* parent);

protected:
    void paint(QPainter& painter, const QRect& area) override;

private:
    /// Goes around what the state says is active.
    void follow();

    std::array<EditCanvas*, kBoxCount> m_boxes;
    EditorState& m_state;
};

} // namespace pw
