#pragma once

#include <QString>
#include <QTypeInfo>

#include <cstdint>

// One cue of the list. The texts qin/qout and the counts infrms/outfrms stand side by side:
// position following reads only the counts, the rows show only the texts.
struct cuedata {
    QString qnum, qin, qchar, qline1, qout, qline2;
    std::int32_t infrms = 0, outfrms = 0;
};
// Texts and counts only, so a growing list may move its cues as plain memory.
Q_DECLARE_TYPEINFO(cuedata, Q_RELOCATABLE_TYPE);

// The cue's text as the list and the display show it: both lines, always joined by CR LF,
// also when the second line is empty.
inline QString cuetext(const cuedata& c) {
    return c.qline1 + QStringLiteral("\r\n") + c.qline2;
}
