#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

class QFontMetrics;

// Timecode texts ("hh:mm:ss:ff"), frame counts and a few text helpers.
namespace qvsr {

// Frame-rate selector: 0 is 25 fps (always in force), 1 is 30 fps, 2 is 24 fps; any other value
// reads every text as 0 and writes every count as "00:00:00:00".
extern std::int32_t mathstd;

// The leading decimal number of a text (optional sign, digits, optional fraction); 0 when the
// text does not start with one.
double val(QStringView s);

// A real number as a signed 32-bit integer: the fraction dropped, out-of-range values clamped.
std::int32_t toint32(double d);

// Reads hours from characters 1-2, minutes from 4-5, seconds from 7-8 and frames from the last
// two characters; the separators are never looked at and no field's range is tested.
std::int32_t str2frms(QStringView tc);

// A frame count as a timecode text of one day: every count is wrapped into the day.
QString frms2str(double frms);

// Decimal text of at least two characters ("07", "00", "100", "-5").
QString i2s(std::int32_t n);

// One frame later / earlier; the rate argument is accepted and ignored (mathstd rules).
QString inctcstr(QStringView tc, std::int32_t rate = 0);
QString dectcstr(QStringView tc, std::int32_t rate = 0);

// Each of the first n bytes as two upper-case hex digits and a blank ("F0 7F "). n is bounded
// by the buffer's size.
QString mb2hex(const QByteArray& mb, std::int32_t n);

// Word wrap by pixel width: the leading words of s (with their blanks) that fit in w pixels;
// s keeps the rest. A text that fits is returned whole and s is left as it was.
QString splitline(const QFontMetrics& g, QString& s, std::int32_t w);

// Caption of a transport command number; "???" for a number without one.
QString cmd2caption(std::int32_t cmd);

// Lets the operator pick a PDF file in the program's folder and opens it with its application.
void openpdffile();

} // namespace qvsr
