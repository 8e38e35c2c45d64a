// The position road: a report that stays inside one cue, and one that moves to the next cue
// (display text, selection and the 14 rows redrawn), on a list of 2,002 cues.
#include "common/qvsr.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "platform/toolkit.h"

#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Main* mainwindow() {
    static QTemporaryDir folder;
    static Main* m = [] {
        toolkit::testseams().appfolder = folder.path();
        Main* w = Main::instance();
        QList<cuedata> list;
        for (int i = 0; i < 2002; ++i) {
            cuedata c;
            c.qnum = QString::number(i + 1);
            c.infrms = i * 100;
            c.outfrms = i * 100 + 90;
            c.qin = qvsr::frms2str(c.infrms);
            c.qout = qvsr::frms2str(c.outfrms);
            c.qline1 = QStringLiteral("Line one of cue %1").arg(i);
            c.qline2 = QStringLiteral("and its second line");
            list << c;
        }
        w->listtype = 1;
        w->qarray = list;
        w->qsel = -1;
        w->setscrollmax(2002 - 13);
        w->loadlist(0);
        return w;
    }();
    return m;
}

void reportinsidecue(benchmark::State& state) {
    Main* m = mainwindow();
    // Inside cue 1000, alternating between two positions so the position key changes each time.
    const QString a = qvsr::frms2str(1000 * 100 + 10);
    const QString b = qvsr::frms2str(1000 * 100 + 11);
    m->updpoz(a);
    bool flip = false;
    for (auto _ : state) {
        m->updpoz(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(reportinsidecue);

void reportnextcue(benchmark::State& state) {
    Main* m = mainwindow();
    // Each report lands in the next cue: new text, new selection, scrolled rows.
    int cue = 100;
    for (auto _ : state) {
        m->updpoz(qvsr::frms2str(cue * 100 + 50));
        cue = cue >= 1900 ? 100 : cue + 1;
    }
}
BENCHMARK(reportnextcue);

} // namespace
