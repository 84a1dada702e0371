#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace pw {

/// A plain drawing surface whose paint and mouse events are handled by its
/// window: every canvas of the editor is one of these, named by object name.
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
