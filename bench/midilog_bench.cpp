#include "midi/logview.h"
#include "midi/midilog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A log holding n lines, with a view attached as in the ports window.
struct filledlog {
    explicit filledlog(std::int64_t n, const QString& line = QStringLiteral("realtime: F8 ")) {
        view.resize(572, 152);
        for (std::int64_t i = 0; i < n; ++i)
            log.insertfirst(line);
    }
    midilog log;
    logview view{log, QStringLiteral("Input Events")};
};

} // namespace

// A line on top of a log that already holds state.range(0) lines, with a view attached as in
// the ports window. The cost must not grow with the length of the log.
static void midiloginsertfirst(benchmark::State& state) {
    filledlog f(state.range(0));
    const QString line = QStringLiteral("realtime: F8 ");
    for (auto _ : state)
        f.log.insertfirst(line);
}
BENCHMARK(midiloginsertfirst)->Arg(1)->Arg(1000)->Arg(1000000);

// A burst of 64 lines that arrived together: one insert for all of them.
static void midilogburst64(benchmark::State& state) {
    filledlog f(state.range(0));
    const QString line = QStringLiteral("realtime: F8 ");
    for (auto _ : state) {
        const midilogburst burst(f.log);
        for (int i = 0; i < 64; ++i)
            f.log.insertfirst(line);
    }
}
BENCHMARK(midilogburst64)->Arg(1)->Arg(1000000);

// Painting the view in front of a long log: only the rows in view are drawn.
static void logviewpaint(benchmark::State& state) {
    filledlog f(state.range(0), QStringLiteral("control change: B0 07 64 "));
    QImage target(f.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        f.view.render(&target);
}
BENCHMARK(logviewpaint)->Arg(1)->Arg(1000000);

// Painting 14 rows, all in view, of state.range(0) characters each: a row as long as the hex
// text of a 60,000-byte system-exclusive message must cost about what a short row does.
static void logviewpaintlongrows(benchmark::State& state) {
    const qsizetype length = state.range(0);
    const QString line =
        (QStringLiteral("parsesysx: ") + QStringLiteral("7F ").repeated(length / 3)).left(length);
    filledlog f(14, line);
    // Tall enough for all 14 rows below the heading.
    f.view.resize(572, 2 * f.view.frameWidth() + (14 + 1) * f.view.rowheight() + 2);
    QImage target(f.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        f.view.render(&target);
    state.counters["rowsinview"] = f.view.viewport()->height() / f.view.rowheight();
}
BENCHMARK(logviewpaintlongrows)->Arg(25)->Arg(180000)->Unit(benchmark::kMicrosecond);
