#pragma once

#include "editorstate.h"

#include <QCoreApplication>
#include <QObject>
#include <QPoint>

#include <array>
#include <memory>

namespace pw {

class TileDocument;

/// What the tools share: the document they act through, the editor state
/// they follow, and where the strokes have been.
struct ToolContext {
    TileDocument& document;
    EditorState& state;
    /// Last pixel painted in the stroke, in block coordinates, for joining
    /// fast drags; x < 0 when none.
    QPoint strokeLast{-1, -1};
    /// Last pixel painted by any stroke, in block coordinates: where a
    /// Shift+click line starts; x < 0 when none.
    QPoint lineStart{-1, -1};
};

/// A tool of the edit boxes. Positions are block pixels (0-15 each way, box 0
/// upper left); x < 0 is a position off the pixels, which a press or drag may
/// still report.
class EditTool {
    Q_DECLARE_TR_FUNCTIONS(pw::Tools)
public:
    explicit EditTool(ToolContext& context) : m_context(context) { }
    virtual ~EditTool() = default;
    EditTool(const EditTool&) = delete;
    EditTool& operator=(const EditTool&) = delete;

    /// A press on box's canvas; answers whether drags and a release follow.
    virtual bool press(int box, const QPoint& pixel) = 0;
    virtual void drag(const QPoint& pixel) { Q_UNUSED(pixel); }
    virtual void release() { }

protected:
    ToolContext& m_context;
};

/// Paints the pen's value under the pointer from press to release, as one
/// undo step; a pixel of a disabled box is passed over.
class PenTool : public EditTool {
public:
    using EditTool::EditTool;
    bool press(int box, const QPoint& pixel) override;
    void drag(const QPoint& pixel) override;
    void release() override;

protected:
    /// Starts the undo step that the press and the drag after it make.
    void begin(int box, const QString& text);
    void paintPixel(const QPoint& pixel);
};

/// Draws a straight line from the last pixel painted to the press, then goes
/// on as the pen while the button is held; all one undo step.
class LineTool : public PenTool {
public:
    using PenTool::PenTool;
    /// Whether a line can run from the last pixel painted to pixel, pressed on box.
    bool reaches(int box, const QPoint& pixel) const;
    bool press(int box, const QPoint& pixel) override;
};

/// Paints the pen's value over the area of the pressed pixel's value: within
/// the box, or across the enabled boxes on the whole block.
class FillTool : public EditTool {
public:
    using EditTool::EditTool;
    bool press(int box, const QPoint& pixel) override;
};

/// Makes the pressed pixel's value the pen.
class PickTool : public EditTool {
public:
    using EditTool::EditTool;
    bool press(int box, const QPoint& pixel) override;
};

/// The tools of the edit boxes: chooses the one a press uses (the state's
/// tool; Shift draws a line and Ctrl picks) and hands it the drags and the
/// release that follow.
class Tools : public QObject {
    Q_OBJECT
public:
    Tools(TileDocument& document, EditorState& state, QObject* parent = nullptr);
    ~Tools() override;

    /// A press at a block pixel of box's canvas; answers whether drags follow.
    bool press(int box, const QPoint& pixel, Qt::KeyboardModifiers keys = {});
    void drag(const QPoint& pixel);
    void release();

private:
    ToolContext m_context;
    PenTool m_pen;
    LineTool m_line;
    FillTool m_fill;
    PickTool m_pick;
    /// The tool of the press whose drags are under way.
    EditTool* m_pressed = nullptr;
};

} // namespace pw
