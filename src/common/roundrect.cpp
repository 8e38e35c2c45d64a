#include "common/roundrect.h"

#include <QPainter>

roundrect::roundrect(QWidget* parent) : QWidget(parent) {
    // Mouse presses fall through to nothing: the panels react to no click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void roundrect::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = borderwidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(fillcolor);
    if (borderwidth > 0)
        p.setPen(QPen(bordercolor, borderwidth));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, ovalwidth / 2.0, ovalheight / 2.0);
}
