#include "cuelist/qvcue.h"

#include "common/qvdraw.h"
#include "common/qvsr.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal cornerradius = 3; // corner ovals 6 x 6
const QColor green(0, 255, 0);

// Text size from a line height: 5/6 of it.
constexpr std::int32_t sizeforline(std::int32_t h) {
    return h * 5 / 6;
}

QStringList lines(const QString& s) {
    return qvdraw::drawnlines(s);
}

// The width of a text as drawn: that of its widest line.
std::int32_t textwidth(const QFontMetrics& fm, const QStringList& ls) {
    std::int32_t w = 0;
    for (const QString& l : ls)
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

std::int32_t textwidth(const QFontMetrics& fm, const QString& s) {
    return textwidth(fm, lines(s));
}

// Draws a text line by line, the first baseline at `at`, as the toolkit draws a text with
// line breaks.
void drawlines(QPainter& p, QPointF at, const QStringList& ls) {
    const qreal step = p.fontMetrics().lineSpacing();
    for (const QString& l : ls) {
        p.drawText(at, l);
        at.ry() += step;
    }
}

// White reads on the dark fills the rows use; black on every other.
QColor textcolorfor(const QColor& fill) {
    const QRgb c = fill.rgb() & RGB_MASK;
    const bool dark = c == (qRgb(255, 0, 0) & RGB_MASK) || c == (qRgb(0, 0, 255) & RGB_MASK) ||
                      c == (qRgb(0, 128, 128) & RGB_MASK);
    return dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

// Wrap mode: how many lines of width w a text of width sw needs.
std::int32_t linecount(std::int32_t sw, std::int32_t w) {
    if (w <= 0)
        return 1;
    return (sw + w - 1) / w;
}

} // namespace

qvcue::qvcue(QWidget* parent) : qvcanvas(parent) {}

void qvcue::Event_Open() {
    textfont_ = QStringLiteral("Taholma");
    textsize_ = sizeforline(kh);
    litcolor = QColor(0, 0, 255);
    offcolor = QColor(0, 255, 255);
    resize(width(), 2 * kt + kh);
}

void qvcue::setkh(std::int32_t h) {
    kh = h;
    textsize_ = sizeforline(h);
}

void qvcue::clear() {
    qnum.clear();
    qin.clear();
    qout.clear();
    qchar.clear();
    qtext.clear();
    lit = false;
    resize(width(), 2 * kt + kh);
    redraw();
}

qvcue::lookt qvcue::look() const {
    return {lit,   kh,    kt,    litcolor, offcolor,  qnum,      qin,    qout,
            qchar, qtext, iscue, subtitle, textfont_, textsize_, size(), devicePixelRatioF()};
}

std::int32_t qvcue::boxheight(std::int32_t w, const QString& s) const {
    const std::int32_t k = kh;
    if (jcenter)
        return k;
    if (subtitle)
        return iscue ? 2 * k : k;
    const std::int32_t n =
        linecount(textwidth(QFontMetrics(qvdraw::font(textfont_, textsize_)), s), w);
    return n > 1 ? n * k : k;
}

void qvcue::arrange() {
    const std::int32_t k = kh;
    const std::int32_t t = kt;
    columns& c = cols_;
    c.full = 2 * k + 2 * t;
    c.g = (c.full - 2) * 16 / 9;
    mh = iscue ? c.full : 2 * t + k;
    c.numx = c.g + t;
    qnumright = c.numx + 3 * k;
    c.tcw = k * 11 / 2;
    c.inx = qnumright + t;
    qinright = c.inx + c.tcw;
    c.outx = qinright + t;
    qoutright = c.outx + c.tcw;
    c.charx = qoutright + t;
    qcharright = c.charx + 6 * k;
    c.textx = qcharright + t;
    c.textw = width() - c.textx;

    // The boxes' heights (taller only in wrap mode) give the row's height.
    jcenter = true;
    mh = std::max({mh, 2 * t + boxheight(3 * k, qnum), 2 * t + boxheight(c.tcw, qin),
                   2 * t + boxheight(c.tcw, qout)});
    jcenter = false;
    mh = std::max(mh, 2 * t + boxheight(6 * k, qchar));
    if (c.textw > 0)
        mh = std::max(mh, 2 * t + boxheight(c.textw, qtext));
    resize(width(), mh);
}

void qvcue::compose() {
    // The picture is made at the height the row will have.
    arrange();
    drawn_ = look();
    const columns& c = cols_;
    const std::int32_t k = kh;

    picture_ = qvdraw::canvas(size(), devicePixelRatioF());
    if (picture_.isNull())
        return;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(qvdraw::font(textfont_, textsize_));
    if (iscue)
        p.fillRect(QRect(0, 1, c.g, c.full - 2), green);
    jcenter = true;
    redrawk(p, c.numx, 3 * k, qnum);
    redrawk(p, c.inx, c.tcw, qin);
    redrawk(p, c.outx, c.tcw, qout);
    jcenter = false;
    redrawk(p, c.charx, 6 * k, qchar);
    if (c.textw > 0)
        redrawk(p, c.textx, c.textw, qtext);
}

void qvcue::redrawk(QPainter& p, std::int32_t x, std::int32_t w, const QString& s) {
    const std::int32_t k = kh;
    const std::int32_t t = kt;
    const std::int32_t dy = -(k / 8);
    const std::int32_t h = boxheight(w, s);
    const QColor fill = lit ? litcolor : offcolor;
    if (w > 1 && h > 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(x, t, w - 1, h - 1), cornerradius, cornerradius);
    }
    if (s.isEmpty())
        return;

    p.setPen(textcolorfor(fill));
    const QFontMetrics fm = p.fontMetrics();
    const QStringList ls = lines(s);
    // Only centred boxes and wrap mode need the width; the text column, redrawn on every
    // change of the current cue, is left-aligned and is not measured.
    const bool wrap = !jcenter && !subtitle;
    const std::int32_t sw = jcenter || wrap ? textwidth(fm, ls) : 0;
    const std::int32_t ty = qvsr::toint32(k / 2.0 + qvdraw::pixelsize(p) / 2.0);
    const std::int32_t n = wrap ? linecount(sw, w) : 1;
    if (n < 2) {
        const std::int32_t dx = jcenter ? qvsr::toint32(w / 2.0 - sw / 2.0) : 4;
        drawlines(p, QPointF(x + dx, t + ty + dy), ls);
        return;
    }
    // One spare line beyond the estimate, for words that do not share lines evenly. splitline
    // leaves the text in place when it fits and when not even its first word fits: either way
    // that rest goes on this line and the wrap ends, so no line shows twice and no word is lost.
    QString rest = s;
    for (std::int32_t i = 0; i <= n && !rest.isEmpty(); ++i) {
        const QString before = rest;
        QString line = qvsr::splitline(fm, rest, w);
        if (rest == before) {
            line = before;
            rest.clear();
        }
        drawlines(p, QPointF(x + 4, t + ty + i * k + dy), lines(line));
    }
}

void qvcue::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!lit) {
        emit action();
        return;
    }
    // The placeholders show in this row only; the cue itself is untouched and comes back with
    // the next reload of the rows.
    const std::int32_t x = qvsr::toint32(event->position().x());
    if (x < qnumright)
        qnum = QStringLiteral("0000");
    else if (x < qinright)
        qin = QStringLiteral("00:00:00:00");
    else if (x < qoutright)
        qout = QStringLiteral("00:00:00:00");
    else if (x < qcharright)
        qchar = QStringLiteral("vemol");
    else
        qtext = QStringLiteral("new text");
    redraw();
}
