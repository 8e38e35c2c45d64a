#include "common/qvcanvas.h"

#include <QPainter>

qvcanvas::qvcanvas(QWidget* parent) : QWidget(parent) {
    // The drawn controls are clicked, never focused: the keyboard belongs to the other controls.
    setFocusPolicy(Qt::NoFocus);
}

void qvcanvas::recompose() {
    ++redraws_;
    compose();
}

void qvcanvas::redraw() {
    recompose();
    update();
}

void qvcanvas::paintEvent(QPaintEvent* /*event*/) {
    if (stale())
        recompose();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), picture_);
}
