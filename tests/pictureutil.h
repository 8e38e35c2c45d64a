#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

// Reading the drawn controls' pictures in tests.

// The colour of one pixel, with its alpha (0 where nothing was drawn).
inline QColor pixelat(const QImage& img, int x, int y) {
    return QColor::fromRgba(img.pixel(x, y));
}

inline bool opaque(const QImage& img, int x, int y, const QColor& c) {
    const QRgb p = img.pixel(x, y);
    return qAlpha(p) == 255 && (p & RGB_MASK) == (c.rgb() & RGB_MASK);
}

// The bounding box of the pixels inside `area` that pass `test` (empty when none does).
inline QRect inkbox(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& test) {
    QRect box;
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (test(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Mostly covered by dark or light text (antialiased edges are left out).
inline bool darkink(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}
inline bool lightink(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) > 165 && qGreen(p) > 165 && qBlue(p) > 165;
}
