/*
 * Paints the label from its font settings and text at each paint, so setText and refresh only
 * schedule an update.
 */
#include "common/statictext.h"

#include "common/qvdraw.h"

#include <QPainter>

statictext::statictext(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void statictext::setText(const QString& text) {
    // Setting the same text again causes no repaint.
    if (text == text_)
        return;
    text_ = text;
    update();
}

QFont statictext::font() const {
    QFont f =
        qvdraw::font(textfont.isEmpty() ? QStringLiteral("System") : textfont, textsize, bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

void statictext::paintEvent(QPaintEvent* /*event*/) {
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(textcolor);
    // Any of the three line ends separates lines; a CR LF pair is one break.
    const QString shown = qvdraw::drawnlines(text_).join(QLatin1Char('\n'));
    const int flags = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    p.drawText(rect(), flags, shown);
}
