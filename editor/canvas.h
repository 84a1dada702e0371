#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace pw {

/// A plain drawing surface named by object name. A kind of canvas paints and
/// takes the mouse itself by overriding paint(), press(), drag() and
/// release(); a plain one is given handlers instead, which win over those.
class Canvas : public QWidget {
    Q_OBJECT
public:
    /// Receives the painter and the area to repaint.
    using PaintHandler = std::function<void(QPainter&, const QRect&)>;
    /// Receives the press position and whether it is a contextual click;
    /// answers whether drag events should follow while the button is held.
    using PressHandler = std::function<bool(int x, int y, bool contextual)>;
    using DragHandler = std::function<void(int x, int y)>;
    /// Told when the button is let go after a press that asked for drags.
    using ReleaseHandler = std::function<void()>;

    Canvas(const QString& name, const QRect& geometry, QWidget* parent);

    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    void setPressHandler(PressHandler handler) { m_press = std::move(handler); }
    void setDragHandler(DragHandler handler) { m_drag = std::move(handler); }
    void setReleaseHandler(ReleaseHandler handler) { m_release = std::move(handler); }

    /// The keys held at the last press (Shift draws a line, Ctrl picks a colour).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

protected:
    /// Draws area; nothing by default.
    virtual void paint(QPainter& painter, const QRect& area);
    /// A press at (x, y); answers whether drags follow (none by default).
    virtual bool press(int x, int y, bool contextual);
    virtual void drag(int x, int y);
    /// The button let go after a press that asked for drags.
    virtual void release();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PaintHandler m_paint;
    PressHandler m_press;
    DragHandler m_drag;
    ReleaseHandler m_release;
    bool m_dragging = false;
    Qt::KeyboardModifiers m_pressModifiers;
};

} // namespace pw
