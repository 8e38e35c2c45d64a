#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

#include <cstdint>

// What the drawn controls share: their fonts and their off-screen pictures. Positions worked out
// in real numbers become whole pixels through qvsr::toint32 (the fraction dropped) everywhere.
namespace qvdraw {

// A font by name: "System" (any letter case) is the toolkit's general system font, any other
// name goes through the toolkit's font matching. The size is in pixels, since the controls work
// out text positions by adding half of it to pixel positions; a size of 0 or less keeps the
// font's own default size.
QFont font(const QString& name, std::int32_t size, bool bold = false);

// The pixel size the painter's font draws at (its own default when no pixel size was given).
std::int32_t pixelsize(const QPainter& p);

// A fresh, fully transparent picture of a control's logical size at the screen's pixel ratio,
// so the window behind shows through wherever nothing is drawn. Null for an empty size.
QImage canvas(QSize size, qreal dpr);

// A one-pixel black outline along the inside of the pixels that a fill of r covers, so it
// stays crisp under antialiasing and covers no pixel that the fill leaves out.
void outline(QPainter& p, const QRectF& r, qreal radius);

// No screen shows more than a few thousand characters of a line: measuring and laying out more
// would only make a stray megabyte-long line freeze every paint.
inline constexpr qsizetype drawnchars = 2048;

// The lines of a text as drawn: split at CR LF, CR or LF, each cut to drawnchars characters,
// never between the two halves of a character outside the Basic Multilingual Plane. Every
// line is cut on its own, so a long first line never hides the second.
QStringList drawnlines(QStringView s);

} // namespace qvdraw
