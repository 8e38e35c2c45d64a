/*
 * Times the two timecode conversions: one fixed text parsed to a frame count, and a rising count
 * formatted back to text.
 */
#include "common/qvsr.h"

#include <benchmark/benchmark.h>

static void str2frms(benchmark::State& state) {
    const QString tc = QStringLiteral("01:23:45:12");
    for (auto _ : state)
        benchmark::DoNotOptimize(qvsr::str2frms(tc));
}
BENCHMARK(str2frms);

static void frms2str(benchmark::State& state) {
    std::int32_t f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvsr::frms2str(f));
        f += 1;
    }
}
BENCHMARK(frms2str);
