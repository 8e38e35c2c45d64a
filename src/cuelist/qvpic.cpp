#include "cuelist/qvpic.h"

#include "common/qvdraw.h"

#include <QPainter>

qvpic::qvpic(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void qvpic::compose() {
    picture_ = qvdraw::canvas(size(), devicePixelRatioF());
    picture_.fill(QColor(0, 255, 0));
}

void qvpic::redraw() {
    compose();
    update();
}

void qvpic::paintEvent(QPaintEvent*) {
    if (picture_.deviceIndependentSize() != QSizeF(size()) ||
        picture_.devicePixelRatio() != devicePixelRatioF())
        compose();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), picture_);
}
