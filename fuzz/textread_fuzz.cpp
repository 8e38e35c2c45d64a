// Arbitrary bytes as a plain-text cue file, read whole and a few bytes at a time.
#include "cuelist/cueimport.h"
#include "trickle.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    const QList<cuedata> cues = cueimport::readtext(b);
    if (cues.size() > 2001)
        __builtin_trap();
    // Every byte is one character, so the cues cannot hold more than the file.
    qsizetype total = 0;
    for (const cuedata& c : cues) {
        if (c.qline1.size() <= 5 || c.qline1.contains(QLatin1Char('\r')) ||
            c.qline1.contains(QLatin1Char('\n')) || !c.qnum.isEmpty() || !c.qin.isEmpty() ||
            !c.qout.isEmpty() || !c.qline2.isEmpty() || c.infrms != 0 || c.outfrms != 0)
            __builtin_trap();
        total += c.qline1.size();
    }
    if (total > bytes.size())
        __builtin_trap();
    trickle t(bytes, size > 0 ? 1 + data[0] % 13 : 1);
    const QList<cuedata> again = cueimport::readtext(t);
    if (again.size() != cues.size())
        __builtin_trap();
    for (qsizetype k = 0; k < cues.size(); ++k)
        if (again[k].qline1 != cues[k].qline1)
            __builtin_trap();
    return 0;
}
