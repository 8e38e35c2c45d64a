/*
 * Fills the panel's picture with solid green, and asks for a new one once the widget's size or
 * pixel ratio no longer matches it.
 */
#include "cuelist/qvpic.h"

#include "common/qvdraw.h"

qvpic::qvpic(QWidget* parent) : qvcanvas(parent) {}

void qvpic::compose() {
    picture_ = qvdraw::canvas(size(), devicePixelRatioF());
    picture_.fill(QColor(0, 255, 0));
}

bool qvpic::stale() const {
    // The size is compared in device-independent units, so a picture made at a higher pixel ratio
    // still matches the widget.
    return picture_.deviceIndependentSize() != QSizeF(size()) ||
           picture_.devicePixelRatio() != devicePixelRatioF();
}
