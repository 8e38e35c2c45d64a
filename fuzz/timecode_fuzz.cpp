// Arbitrary texts through the timecode conversions.
#include "common/qvsr.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::int32_t f = qvsr::str2frms(text);
    const QString tc = qvsr::frms2str(f);
    // Every count reads back as a well-formed time of day that converts to the same count
    // modulo one day.
    if (tc.size() != 11 || tc[2] != QLatin1Char(':') || tc[5] != QLatin1Char(':') ||
        tc[8] != QLatin1Char(':'))
        __builtin_trap();
    const std::int64_t back = qvsr::str2frms(tc);
    if (back < 0 || back >= 2160000 || ((static_cast<std::int64_t>(f) - back) % 2160000) != 0)
        __builtin_trap();
    (void)qvsr::inctcstr(text);
    (void)qvsr::dectcstr(text);
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, sizeof d);
        if (qvsr::frms2str(d).size() != 11)
            __builtin_trap();
    }
    return 0;
}
