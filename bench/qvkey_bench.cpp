#include "common/qvkey.h"
#include "common/qvsr.h"
#include "cuelist/qvcue.h"

#include <benchmark/benchmark.h>

// The position display: a 138 x 28 key showing a timecode, redrawn for every position report.
static void qvkeyredraw(benchmark::State& state) {
    qvkey k;
    qvkey::placed(k, 0);
    k.resize(138, 28);
    k.Event_Open();
    k.lit = true;
    k.caption = QStringLiteral("01:23:45:12");
    for (auto _ : state) {
        k.redraw();
        benchmark::DoNotOptimize(k.picture().constBits());
    }
}
BENCHMARK(qvkeyredraw);

// The same key following a running position: a new caption, so a redraw, every call.
static void qvkeysetcaption(benchmark::State& state) {
    qvkey k;
    qvkey::placed(k, 0);
    k.resize(138, 28);
    k.Event_Open();
    k.lit = true;
    double f = 0;
    for (auto _ : state) {
        k.setcaption(qvsr::frms2str(f));
        f += 1;
    }
}
BENCHMARK(qvkeysetcaption);

// One cue row of the main window at its start-up width.
static void qvcueredraw(benchmark::State& state) {
    qvcue r;
    r.resize(776, 20);
    r.Event_Open();
    r.setkh(16);
    r.kt = 4;
    r.qnum = QStringLiteral("128");
    r.qin = QStringLiteral("00:10:02:03");
    r.qout = QStringLiteral("00:10:05:00");
    r.qchar = QStringLiteral("HAMLET");
    r.qtext = QStringLiteral("To be, or not to be,\r\nthat is the question.");
    r.lit = true;
    for (auto _ : state) {
        r.redraw();
        benchmark::DoNotOptimize(r.picture().constBits());
    }
}
BENCHMARK(qvcueredraw);
