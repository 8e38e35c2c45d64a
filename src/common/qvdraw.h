#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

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

} // namespace qvdraw
