#include "midi/logview.h"

#include "midi/midilog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {

// A row's text starts this far from the left edge and stops this far from the right one.
constexpr int textleft = 4;
constexpr int textright = 2;
// Characters drawn past the width that the narrowest ones could fill, so that the cut never
// shows.
constexpr qsizetype spare = 8;

// The narrowest advance among the characters the logs are written in (ASCII).
int narrowestchar(const QFontMetrics& fm) {
    int w = INT_MAX;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        w = std::min(w, fm.horizontalAdvance(QChar(c)));
    return std::max(1, w);
}

} // namespace

logview::logview(midilog& log, const QString& heading, QWidget* parent)
    : QAbstractScrollArea(parent), log_(log) {
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    rowheight_ = fontMetrics().height() + 2;
    narrowest_ = narrowestchar(fontMetrics());

    heading_ = new QLabel(heading, this);
    heading_->setAutoFillBackground(true);
    heading_->setBackgroundRole(QPalette::Button);
    heading_->setContentsMargins(4, 0, 0, 0);
    heading_->setFrameShape(QFrame::StyledPanel);
    setViewportMargins(0, rowheight_ + 2, 0, 0);

    verticalScrollBar()->setSingleStep(1);
    connect(&log_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsadded(first, last); });
    connect(&log_, &QAbstractItemModel::modelReset, this, [this] {
        verticalScrollBar()->setValue(0);
        updaterange();
        viewport()->update();
    });
}

qsizetype logview::rowsinview() const {
    return std::max(1, viewport()->height() / rowheight_);
}

qsizetype logview::toprow() const {
    return verticalScrollBar()->value();
}

QString logview::drawntext(qsizetype r) const {
    if (r < 0 || r >= log_.rows())
        return {};
    // A 60,000-byte system-exclusive message makes a row of 180,000 characters; laying out all
    // of it on every repaint would stall the window, and only its beginning can show.
    const QString& line = log_.row(r);
    const qsizetype fit =
        std::max(0, viewport()->width() - textleft - textright) / narrowest_ + spare;
    return line.size() <= fit ? line : line.left(fit);
}

qsizetype logview::selectedrow() const {
    return selected_ < 0 ? -1 : log_.rowofid(selected_);
}

void logview::selectrow(qsizetype r) {
    if (r < 0 || r >= log_.rows())
        return;
    selected_ = log_.lineid(r);
    QScrollBar* bar = verticalScrollBar();
    if (r < bar->value())
        bar->setValue(static_cast<int>(r));
    else if (r >= bar->value() + rowsinview())
        bar->setValue(static_cast<int>(r - rowsinview() + 1));
    viewport()->update();
}

void logview::rowsadded(int first, int last) {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();
    updaterange();
    // Lines that came in above the rows in view push them down; keep the same lines in view
    // unless the newest ones are being watched.
    if (first == 0 && value > 0)
        bar->setValue(value + (last - first + 1));
    viewport()->update();
}

void logview::updaterange() {
    const qsizetype max = std::max<qsizetype>(0, log_.rows() - rowsinview());
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<qsizetype>(max, INT_MAX)));
    bar->setPageStep(static_cast<int>(rowsinview()));
}

void logview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QRect c = contentsRect();
    heading_->setGeometry(c.left(), c.top(), viewport()->width(), rowheight_ + 2);
    updaterange();
}

void logview::scrollContentsBy(int, int) {
    viewport()->update();
}

void logview::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.base());
    const qsizetype top = toprow();
    const qsizetype end = std::min(log_.rows(), top + rowsinview() + 1);
    const qsizetype sel = selectedrow();
    const int w = viewport()->width();
    for (qsizetype r = top; r < end; ++r) {
        const QRect box(0, static_cast<int>(r - top) * rowheight_, w, rowheight_);
        if (r == sel) {
            p.fillRect(box, pal.highlight());
            p.setPen(pal.highlightedText().color());
        } else {
            p.setPen(pal.text().color());
        }
        p.drawText(box.adjusted(textleft, 0, -textright, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   drawntext(r));
    }
}

void logview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype r = toprow() + static_cast<int>(event->position().y()) / rowheight_;
    selectrow(r);
}

void logview::keyPressEvent(QKeyEvent* event) {
    const qsizetype sel = selectedrow();
    switch (event->key()) {
    case Qt::Key_Up:
        selectrow(sel <= 0 ? 0 : sel - 1);
        return;
    case Qt::Key_Down:
        selectrow(sel < 0 ? 0 : sel + 1);
        return;
    case Qt::Key_Home:
        selectrow(0);
        return;
    case Qt::Key_End:
        selectrow(log_.rows() - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
