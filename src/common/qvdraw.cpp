/*
 * Builds the fonts, off-screen pictures, outlines and line splits that the drawn controls use. A
 * control asks canvas for a transparent picture at its size and pixel ratio, paints into it with a
 * font from font sized in pixels, and finishes with outline. drawnlines turns a label's text into
 * the lines that are actually laid out, so no paint measures more than drawnchars characters of
 * one line.
 */
#include "common/qvdraw.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QRectF>

#include <cmath>

namespace qvdraw {

QFont font(const QString& name, std::int32_t size, bool bold) {
    // The application's font is the system font of every window (see toolkit).
    QFont f = name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                  ? QGuiApplication::font()
                  : QFont(name);
    // A size of 0 or less skips setPixelSize, so the matched font keeps its own default size,
    // which may be given in points.
    if (size > 0)
        f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

std::int32_t pixelsize(const QPainter& p) {
    // pixelSize() is -1 for a font sized in points; fontInfo then gives the pixel size resolved on
    // the painter's device.
    return p.font().pixelSize() > 0 ? p.font().pixelSize() : p.fontInfo().pixelSize();
}

QImage canvas(QSize size, qreal dpr) {
    if (size.isEmpty())
        return {};
    if (!(dpr > 0))
        dpr = 1;
    // Rounded up, so a ratio of 1.25 on a 10 x 10 control gives 13 x 13 device pixels and the last
    // logical pixel is still covered.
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
    // Half a pixel in from every edge puts the 1-pixel pen on pixel centres; the radius shrinks by
    // the same half so the curve follows the fill's corner.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    p.restore();
}

QStringList drawnlines(QStringView s) {
    QStringList out;
    const qsizetype n = s.size();
    const auto next = [s, n](char16_t c, qsizetype from) {
        const qsizetype i = s.indexOf(QChar(c), from);
        return i < 0 ? n : i;
    };
    // The next CR and LF, each found with one fast scan and looked for again only once passed.
    qsizetype cr = -1;
    qsizetype lf = -1;
    qsizetype start = 0;
    for (;;) {
        if (cr < start)
            cr = next(u'\r', start);
        if (lf < start)
            lf = next(u'\n', start);
        const qsizetype end = std::min(cr, lf);
        qsizetype keep = std::min(end - start, drawnchars);
        // A cut never ends on a high surrogate: with a pair at indexes 2047 and 2048, keep drops
        // from 2048 to 2047.
        if (keep < end - start && keep > 0 && s[start + keep - 1].isHighSurrogate())
            --keep;
        out << s.mid(start, keep).toString();
        if (end >= n)
            return out;
        // A CR directly followed by an LF is one break, so both are skipped.
        start = end + (end == cr && end + 1 == lf ? 2 : 1);
    }
}

} // namespace qvdraw
