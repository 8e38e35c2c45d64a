// The main window: following the position, and keeping the 14 rows in step with the list.
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/cuesearch.h"
#include "cuelist/Main.h"
#include "cuelist/qvcue.h"
#include "display/display1.h"

#include <QScrollBar>

// Keeps the frame count of the shown position. The display line and the selection change only when
// the found text differs, compared without case, so a position that stays inside one cue reloads
// no rows.
void Main::updpoz(const QString& tc) {
    Mpoz->setcaption(tc);
    pozfrms = qvsr::str2frms(tc);
    if (qarray.isEmpty())
        return;
    const QString s = updsline();
    statictext* line = display1::instance()->Line1;
    if (s.compare(line->text(), Qt::CaseInsensitive) != 0) {
        line->setText(s);
        setqsel();
    }
}

QString Main::updsline() {
    return cuesearch::updsline(qarray, currentq, pozfrms);
}

void Main::setqsel() {
    if (qsel == currentq)
        return;
    qsel = currentq;
    // b is the first visible row for the new selection, bounded by the scroll bar's maximum.
    const std::int32_t b = cuesearch::firstrow(qsel, ScrollBar1->maximum());
    // setValue with the current value raises no change signal, so the rows are reloaded here to
    // move the highlight.
    if (ScrollBar1->value() == b)
        loadlist(ScrollBar1->value());
    else
        ScrollBar1->setValue(b); // its handler reloads the rows
}

// Keeps the value inside the list: with 5 cues and value 9, v becomes 4. With an empty list, last
// is -1, so v first becomes -1 and then 0.
void Main::ScrollBar1_ValueChanged() {
    const std::int32_t last = static_cast<std::int32_t>(qarray.size()) - 1;
    int v = ScrollBar1->value();
    if (v > last)
        v = last;
    if (v < 0)
        v = 0;
    if (v != ScrollBar1->value()) {
        // Set back without raising this handler again; the reload below shows it.
        const QSignalBlocker block(ScrollBar1);
        ScrollBar1->setValue(v);
    }
    loadlist(ScrollBar1->value());
}

void Main::loadlist(std::int32_t a) {
    llstart = a;
    setWindowTitle(QString::number(a));
    // Only the QV (0) and SRT (1) imports fill rows; the starting type 9 leaves them as they are.
    if (listtype == 0 || listtype == 1)
        QVload(a);
}

// Rows are stacked below the panel and the headings. Row i shows cue a+i, so a=3 shows cues 3 to
// 16; rows past the end are cleared.
void Main::QVload(std::int32_t a) {
    int y = qvcuepanel->height() + headings->height();
    const qsizetype count = qarray.size();
    for (int i = 0; i < 14; ++i) {
        qvcue* row = qvcue1[static_cast<std::size_t>(i)];
        row->move(row->x(), y);
        const qsizetype k = static_cast<qsizetype>(a) + i;
        if (k < 0 || k >= count) {
            row->clear();
        } else {
            const cuedata& c = qarray[k];
            row->qnum = c.qnum;
            row->qin = c.qin;
            row->qout = c.qout;
            row->qchar = c.qchar;
            row->qtext = cuetext(c);
            row->lit = k == qsel;
            row->redraw();
        }
        y += row->height();
    }
}

void Main::setoffset(std::int32_t d) {
    cuesearch::setoffset(qarray, d);
    ScrollBar1->setValue(0);
    loadlist(0);
}

void Main::lprev() {
    // These go through the scroll bar, which keeps the value inside its range, and its handler
    // reloads the rows.
    ScrollBar1->setValue(ScrollBar1->value() - 1);
}

void Main::lnext() {
    ScrollBar1->setValue(ScrollBar1->value() + 1);
}

void Main::Timer1_Action() {
    if (!ktest->lit)
        return;
    // In test mode, each tick advances the simulated position by one frame.
    pozfrms += 1;
    updpoz(qvsr::frms2str(pozfrms));
}

void Main::qvcue1_action(int index) {
    const qsizetype k = static_cast<qsizetype>(llstart) + index;
    if (k >= 0 && k < qarray.size()) {
        qsel = static_cast<std::int32_t>(k);
        loadlist(llstart);
    }
    // The row's text is shown even when the row lies past the list and so selects nothing.
    display1::instance()->Line1->setText(qvcue1[static_cast<std::size_t>(index)]->qtext);
}

void Main::setscrollmax(std::int32_t max) {
    // Qt would pull the minimum down with a negative maximum; the list keeps its minimum at 0.
    ScrollBar1->setMaximum(std::max(0, max));
}
