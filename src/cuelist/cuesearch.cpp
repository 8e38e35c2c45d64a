#include "cuelist/cuesearch.h"

#include "common/qvsr.h"

#include <algorithm>
#include <limits>

namespace cuesearch {

QString updsline(const QList<cuedata>& qarray, std::int32_t& currentq, std::int32_t pozfrms) {
    if (qarray.isEmpty()) {
        currentq = 0;
        return {};
    }
    // An import may have made the list shorter, or Delete removed the cues at its end, since
    // the cursor was last set: the walk must start inside the list.
    const auto last = static_cast<std::int32_t>(
        std::min<qsizetype>(qarray.size() - 1, std::numeric_limits<std::int32_t>::max()));
    currentq = std::clamp(currentq, 0, last);
    // A step forward needs the cue's out time before p and a step back the previous cue's out
    // time at or after p, so the walk never turns and ends within one pass, whatever the list.
    for (;;) {
        const cuedata& c = qarray[currentq];
        if (c.infrms < pozfrms) {
            if (pozfrms <= c.outfrms)
                return cuetext(c);
            if (currentq == last)
                return {};
            ++currentq;
        } else {
            if (currentq == 0 || qarray[currentq - 1].outfrms < pozfrms)
                return {};
            --currentq;
        }
    }
}

void setoffset(QList<cuedata>& qarray, std::int32_t d) {
    // Summed in 64 bits so that an offset at the ends of the range clamps instead of wrapping.
    const auto shift = [d](std::int32_t f) {
        return qvsr::toint32(static_cast<double>(static_cast<std::int64_t>(f) + d));
    };
    for (cuedata& c : qarray) {
        c.infrms = shift(c.infrms);
        c.outfrms = shift(c.outfrms);
        c.qin = qvsr::frms2str(c.infrms);
        c.qout = qvsr::frms2str(c.outfrms);
    }
}

std::int32_t firstrow(std::int32_t qsel, std::int32_t scrollmax) {
    if (qsel < 5)
        return 0;
    // A short list gives a maximum below 0; the first row still is the list's first cue.
    return std::max(0, std::min(qsel - 5, scrollmax));
}

} // namespace cuesearch
