// Arbitrary bytes as an SRT file, in every encoding, read whole and a few bytes at a time.
#include "common/qvsr.h"
#include "cuelist/cueimport.h"
#include "trickle.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

bool hasbreak(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

bool sametext(const QList<cuedata>& a, const QList<cuedata>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k].qnum != b[k].qnum || a[k].qin != b[k].qin || a[k].qout != b[k].qout ||
            a[k].qline1 != b[k].qline1 || a[k].qline2 != b[k].qline2 ||
            a[k].infrms != b[k].infrms || a[k].outfrms != b[k].outfrms)
            return false;
    }
    return true;
}

void check(const QList<cuedata>& cues) {
    if (cues.size() > 2002)
        __builtin_trap();
    for (const cuedata& c : cues) {
        // A cue starts with its number line: a digit and at most four characters (a character
        // beyond the Basic Multilingual Plane takes two units of the string).
        if (c.qnum.isEmpty() || c.qnum.toUcs4().size() >= 5 || c.qnum[0] < QLatin1Char('0') ||
            c.qnum[0] > QLatin1Char('9') || !c.qchar.isEmpty())
            __builtin_trap();
        for (const QString* s : {&c.qnum, &c.qline1, &c.qline2})
            if (hasbreak(*s) || *s != s->trimmed())
                __builtin_trap();
        if (c.qin.isEmpty() != c.qout.isEmpty())
            __builtin_trap();
        if (c.qin.isEmpty()
                ? (c.infrms != 0 || c.outfrms != 0)
                : (c.infrms != qvsr::str2frms(c.qin) || c.outfrms != qvsr::str2frms(c.qout)))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qint64 step = size > 0 ? 1 + data[0] % 13 : 1;
    for (std::int32_t encoding : {0, 1, 2, 3, 42}) {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        const QList<cuedata> whole = cueimport::readsrt(b, encoding);
        check(whole);
        // Where the chunks end must not matter.
        if (encoding == 0 || encoding == 1) {
            trickle t(bytes, step);
            if (!sametext(whole, cueimport::readsrt(t, encoding)))
                __builtin_trap();
        }
    }
    // The time-line pieces of any text, however short or comma-less.
    QString s = QString::fromUtf8(bytes);
    const QString in = cueimport::splitsrt(s);
    if (!in.contains(QLatin1Char(':')) || !s.contains(QLatin1Char(':')) ||
        cueimport::thou2frm(QString::fromUtf8(bytes)).size() < 2)
        __builtin_trap();
    return 0;
}
