/*
 * Times cue import and cue search on a generated subtitle file that srtfile builds the same way
 * for every benchmark. srtbuffer and plaintext parse from memory, and srtfileread parses from a
 * temporary file with an encoding argument. The search benchmarks parse once through cuelist and
 * then time only cuesearch::updsline.
 */
#include "common/qvsr.h"
#include "cuelist/cueimport.h"
#include "cuelist/cuesearch.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A subtitle file of 2,002 cues of two text lines, CR LF line ends, as an editor writes it.
QByteArray srtfile() {
    QByteArray out;
    // Cue k runs from frame k*50 to k*50+40, e.g. cue 3 from 150 to 190, so cues never overlap.
    for (std::int32_t k = 1; k <= 2002; ++k) {
        // Only the first eight characters of each time code are kept; the part after the comma is
        // fixed text.
        const QByteArray in = qvsr::frms2str(k * 50).toLatin1();
        const QByteArray outtc = qvsr::frms2str(k * 50 + 40).toLatin1();
        out += QByteArray::number(k) + "\r\n" + in.left(8) + ",120 --> " + outtc.left(8) +
               ",880\r\nThe first line of cue " + QByteArray::number(k) +
               ", with some words\r\nand a second line, \xc3\xa0 la fin.\r\n\r\n";
    }
    return out;
}

void srtbuffer(benchmark::State& state) {
    const QByteArray bytes = srtfile();
    for (auto _ : state) {
        // A fresh buffer each iteration, since a read leaves the previous one at its end.
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(cueimport::readsrt(b, 0));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(srtbuffer)->Unit(benchmark::kMicrosecond);

void srtfileread(benchmark::State& state) {
    // The file is written once outside the timed loop; each iteration only reopens and parses it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cues.srt"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(srtfile());
    }
    const std::int32_t encoding = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(cueimport::readsrt(f, encoding));
    }
}
BENCHMARK(srtfileread)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void plaintext(benchmark::State& state) {
    QByteArray bytes;
    for (int k = 0; k < 2001; ++k)
        bytes += "A line of plain text for cue " + QByteArray::number(k) + "\r\n";
    for (auto _ : state) {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(cueimport::readtext(b));
    }
}
BENCHMARK(plaintext)->Unit(benchmark::kMicrosecond);

QList<cuedata> cuelist() {
    QBuffer b;
    QByteArray bytes = srtfile();
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return cueimport::readsrt(b, 0);
}

// The usual report: the position moves on inside the cue that is already current.
void searchinside(benchmark::State& state) {
    const QList<cuedata> list = cuelist();
    // Not reset inside the loop, so each call starts from whatever cursor the previous call left.
    std::int32_t cursor = 1000;
    const std::int32_t p = list[1000].infrms + 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(cuesearch::updsline(list, cursor, p));
}
BENCHMARK(searchinside);

// The position leaves a cue for the next one: one step of the walk.
void searchnext(benchmark::State& state) {
    const QList<cuedata> list = cuelist();
    const std::int32_t p = list[1001].infrms + 10;
    for (auto _ : state) {
        // Reset each iteration so every call starts from cue 1000, whatever updsline did to the
        // cursor before.
        std::int32_t cursor = 1000;
        benchmark::DoNotOptimize(cuesearch::updsline(list, cursor, p));
    }
}
BENCHMARK(searchnext);

} // namespace
