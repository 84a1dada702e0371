#pragma once

#include <QWidget>

namespace pw {

/// A drawing surface named by object name. Each kind of canvas paints and
/// takes the mouse itself by overriding paint(), press(), drag() and release(),
/// which get whole canvas pixels.
class Canvas : public QWidget {
    Q_OBJECT
public:
    Canvas(const QString& name, const QRect& geometry, QWidget* parent);

    /// The keys held at the last press (Shift draws a line, Ctrl picks a colour).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

protected:
    /// Draws area; nothing by default.
    virtual void paint(QPainter& painter, const QRect& area);
    /// A press at (x, y), contextual for a right click (or Meta+click);
    /// answers whether drags follow while the button is held (none by default).
    virtual bool press(int x, int y, bool contextual);
    virtual void drag(int x, int y);
    /// The button let go after a press that asked for drags.
    virtual void release();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    Qt::KeyboardModifiers m_pressModifiers;
};

} // namespace pw
