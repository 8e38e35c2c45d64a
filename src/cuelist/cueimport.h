#pragma once

#include "cuelist/cuedata.h"

#include <QList>
#include <QString>

#include <cstdint>

class QIODevice;

// The two cue-list readers: SRT subtitle files and plain text, one cue per long-enough line.
// Both read the device from its present position, line by line, and stop as soon as the list
// is full. The file ends where a read gives no more bytes; a device that cannot be read gives an
// empty list. Lines end at LF, CR LF or CR, and the terminator is never part of the line.
namespace cueimport {

// Milliseconds to frames at 25 fps, rounded down, as a text of at least two characters
// ("999" gives "24", "39" gives "00"). A text that is not a number reads as 0.
QString thou2frm(const QString& m);

// Splits an SRT time line "hh:mm:ss,mmm --> hh:mm:ss,mmm": returns the in time as a timecode
// text and replaces s by the out time. The in time is found by the first comma, the out time by
// fixed columns and by the line's end; nothing is checked.
QString splitsrt(QString& s);

// The cues of an SRT file, at most 2,002. kencoding: 1 Mac OS Roman, 2 Mac OS Central
// European, 3 Windows-1252; any other code reads UTF-8 (one leading byte-order mark dropped).
QList<cuedata> readsrt(QIODevice& in, std::int32_t kencoding);

// One cue per line of more than five characters (only qline1 set), read as Windows-1252, at
// most 2,001 cues.
QList<cuedata> readtext(QIODevice& in);

} // namespace cueimport
