#include "common/qvdraw.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRectF>

#include <cmath>

namespace qvdraw {

QFont font(const QString& name, std::int32_t size, bool bold) {
    QFont f = name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                  ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                  : QFont(name);
    if (size > 0)
        f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

std::int32_t pixelsize(const QPainter& p) {
    return p.font().pixelSize() > 0 ? p.font().pixelSize() : p.fontInfo().pixelSize();
}

QImage canvas(QSize size, qreal dpr) {
    if (size.isEmpty())
        return {};
    if (!(dpr > 0))
        dpr = 1;
    QImage img(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                     static_cast<int>(std::ceil(size.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

void outline(QPainter& p, const QRectF& r, qreal radius) {
    if (r.width() < 1 || r.height() < 1)
        return;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    p.restore();
}

} // namespace qvdraw
