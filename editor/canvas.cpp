#include "canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace pw {

namespace {

// Whole canvas pixels, truncated toward zero: rounding would put a pointer
// at x 127.6 (a scaled display) on the closing grid line instead of pixel 127.
QPoint canvasPoint(const QMouseEvent* event)
{
    return {int(event->position().x()), int(event->position().y())};
}

} // namespace

Canvas::Canvas(const QString& name, const QRect& geometry, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void Canvas::paint(QPainter&, const QRect&) { }

bool Canvas::press(int, int, bool)
{
    return false;
}

void Canvas::drag(int, int) { }

void Canvas::release() { }

void Canvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    paint(painter, event->rect());
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    // A disabled widget gets no mouse events from Qt, so a switched-off box
    // ignores presses and drags without a check here.
    const QPoint p = canvasPoint(event);
    m_pressModifiers = event->modifiers();
    const bool contextual = event->button() == Qt::RightButton
                            || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    m_dragging = press(p.x(), p.y(), contextual);
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || event->buttons() == Qt::NoButton)
        return;
    const QPoint p = canvasPoint(event);
    drag(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent*)
{
    const bool dragging = m_dragging;
    m_dragging = false;
    if (dragging)
        release();
}

} // namespace pw
