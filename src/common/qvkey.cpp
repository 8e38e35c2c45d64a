/*
 * Draws the key and keeps its properties in step with the screen. Setters change a property and
 * call redraw, which runs arrange at once and leaves compose to the next paint or picture read.
 * compose records look() in drawn_, so stale() reports any direct property write made since. The
 * caption is centred from its measured advance, and the block cursor sits under the character at
 * kursor or, when no character is there, at a place worked out from the text size. A press only
 * emits action.
 */
#include "common/qvkey.h"

#include "common/qvdraw.h"
#include "common/qvsr.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal cornerradius = 3; // corner ovals 6 x 6

// Text size from a key's height: 4/7 of it.
constexpr std::int32_t sizeforheight(std::int32_t h) {
    // Integer division truncates: a 22-pixel key gets 88 / 7 = 12, a 28-pixel key 112 / 7 = 16.
    return h * 4 / 7;
}

} // namespace

qvkey::qvkey(QWidget* parent) : qvcanvas(parent) {}

void qvkey::placed(qvkey& k, std::int32_t textsize) {
    k.litcolor = QColor(128, 255, 128);
    k.Textfont = QStringLiteral("System");
    k.caption = QStringLiteral("Caption");
    k.Bold = true;
    k.deltay = -5;
    k.textsize = textsize;
}

void qvkey::Event_Open() {
    textsize = sizeforheight(height());
}

qvkey::lookt qvkey::look() const {
    return {litcolor,     offcolor,     lit,      caption, Textfont,
            TextLitcolor, TextOffColor, textsize, Bold,    underline,
            Italic,       highlight,    kursor,   size(),  devicePixelRatioF()};
}

void qvkey::arrange() {
    // A 22-pixel key gets -(22 / 8) = -2, lifting the caption by 2 pixels; heights below 8 give 0.
    deltay = -(height() / 8);
}

void qvkey::compose() {
    arrange();
    const std::int32_t w = width();
    const std::int32_t h = height();
    // Recorded before drawing, so that stale() compares later property values against exactly what
    // this picture shows.
    drawn_ = look();

    picture_ = qvdraw::canvas(size(), devicePixelRatioF());
    // An empty size gives a null picture; nothing is painted and the picture stays null until the
    // key has a size.
    if (picture_.isNull())
        return;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? litcolor : offcolor);
    // The fill, the cursor boxes and the outline all stop at w - 1 and h - 1, so they cover the
    // same rectangle.
    p.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), cornerradius, cornerradius);

    QFont f = qvdraw::font(Textfont, textsize, Bold);
    f.setUnderline(underline);
    f.setItalic(Italic);
    p.setFont(f);
    const QFontMetricsF metrics(p.font(), &picture_);
    // Measured against the picture, so the advance is that of the device the caption is drawn on.
    const std::int32_t textx = qvsr::toint32(w / 2.0 - metrics.horizontalAdvance(caption) / 2);

    if (highlight) {
        // The cursor box takes the opposite fill, so it shows whether the key is lit or not.
        p.setBrush(lit ? offcolor : litcolor);
        if (kursor >= 0 && kursor < caption.size()) {
            // Under the character as the caption draws it: a timecode's colons are narrower
            // than its digits in most fonts, so fixed character widths drift off the outer
            // digits. Whole pixels, so that the box has crisp edges.
            const qreal left = std::floor(textx + metrics.horizontalAdvance(caption.left(kursor)));
            const qreal right =
                std::ceil(textx + metrics.horizontalAdvance(caption.left(kursor + 1)));
            p.drawRoundedRect(QRectF(left, 0, right - left, h - 1), cornerradius, cornerradius);
        } else {
            // No character there: the 11-character timecode layout, 10.5 character widths
            // centred. Worked in 64 bits: `kursor` and `textsize` are unbounded.
            const qint64 cw = qint64{textsize} * 9 / 16;
            // Example: w 80, textsize 16, cw 9: 40 - 189 / 4 = -7.25, truncated to -7, then raised
            // to 0.
            const qint64 x0 = std::max<qint64>(0, qvsr::toint32(w / 2.0 - (21.0 * cw) / 4));
            qint64 x = x0 + qint64{kursor} * cw;
            // Characters after index 5 are moved back by half a character width.
            if (kursor > 5)
                x -= cw / 2;
            // Drawn only when it has a width and overlaps the key.
            if (cw > 0 && x < w && x + cw > 0)
                p.drawRoundedRect(QRectF(static_cast<qreal>(x), 0, static_cast<qreal>(cw), h - 1),
                                  cornerradius, cornerradius);
        }
    }

    if (!caption.isEmpty()) {
        p.setPen(lit ? TextLitcolor : TextOffColor);
        // Baseline at the middle plus half the font's pixel size; deltay then shifts it.
        const std::int32_t y = qvsr::toint32(h / 2.0 + qvdraw::pixelsize(p) / 2.0);
        p.drawText(QPointF(textx, y + deltay), caption);
    }

    // Drawn last, so it lies above the fill and the cursor box.
    qvdraw::outline(p, QRectF(0, 0, w - 1, h - 1), cornerradius);
}

void qvkey::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press is not passed on to the parent.
    event->accept();
    emit action();
}

void qvkey::setcaption(const QString& text) {
    // A change of letter case alone counts as no change: it is neither stored nor drawn.
    if (text.compare(caption, Qt::CaseInsensitive) == 0)
        return;
    caption = text;
    redraw();
}

void qvkey::setlit(bool on) {
    if (on == lit)
        return;
    lit = on;
    redraw();
}

void qvkey::setcolor(const QString& name) {
    // Names other than red and lime, in any case, leave the colours as they are, yet still redraw.
    if (name.compare(QLatin1String("red"), Qt::CaseInsensitive) == 0) {
        litcolor = QColor(255, 0, 0);
        TextLitcolor = QColor(255, 255, 255);
    } else if (name.compare(QLatin1String("lime"), Qt::CaseInsensitive) == 0) {
        litcolor = QColor(0, 255, 0);
        TextLitcolor = QColor(0, 0, 0);
    }
    redraw();
}

void qvkey::setkursor(std::int32_t i) {
    if (i == kursor)
        return;
    kursor = i;
    redraw();
}

void qvkey::setheight(std::int32_t h) {
    resize(width(), h);
    // Taken from height() after the resize rather than from h, so it follows the height the widget
    // really got.
    textsize = sizeforheight(height());
}

void qvkey::tag2caption() {
    setcaption(qvsr::cmd2caption(Tag));
    // After the caption is set, tag 18 also takes the red colours and tag 19 lights the key.
    if (Tag == 18)
        setcolor(QStringLiteral("Red"));
    else if (Tag == 19)
        setlit(true);
}

void qvkey::settag(std::int32_t n) {
    if (n == Tag)
        return;
    Tag = n;
    tag2caption();
}

void qvkey::settagnum(std::int32_t n) {
    // Unlike settag, the number itself becomes the caption and it is stored even when Tag already
    // held it.
    Tag = n;
    setcaption(QString::number(n));
}
