#include "fakemididriver.h"
#include "headless.h"

#include "platform/toolkit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// Benchmarks that draw need a QApplication; the offscreen platform needs no display.
int main(int argc, char** argv) {
    useheadlessdefaults();
    QApplication app(argc, argv);
    toolkit::setapplicationfont();
    installfakemidi(std::make_shared<fakemidi>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
