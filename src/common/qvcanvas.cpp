#include "common/qvcanvas.h"

#include <QPainter>

qvcanvas::qvcanvas(QWidget* parent) : QWidget(parent) {
    // The drawn controls are clicked, never focused: the keyboard belongs to the other controls.
    setFocusPolicy(Qt::NoFocus);
}

void qvcanvas::recompose() {
    pending_ = false;
    ++redraws_;
    compose();
}

void qvcanvas::settle() {
    if (pending_ || stale())
        recompose();
}

void qvcanvas::redraw() {
    arrange();
    pending_ = true;
    update();
}

const QImage& qvcanvas::picture() const {
    // A redraw has decided what the picture is; only when it is drawn was put off.
    if (pending_)
        const_cast<qvcanvas*>(this)->recompose();
    return picture_;
}

std::int64_t qvcanvas::redraws() const {
    if (pending_)
        const_cast<qvcanvas*>(this)->recompose();
    return redraws_;
}

void qvcanvas::paintEvent(QPaintEvent* /*event*/) {
    settle();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), picture_);
}
