#include "common/qvdraw.h"

#include <gtest/gtest.h>

namespace {

TEST(drawnlines, everyLineEndAndEveryLineCutOnItsOwn) {
    const QString longline(20000, QLatin1Char('x'));
    const QString cut(qvdraw::drawnchars, QLatin1Char('x'));
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\nc\n\rd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(),
          QStringLiteral("d")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
        // A first line far past what is drawn still lets the second line show.
        {longline + QStringLiteral("\r\nsecond"), {cut, QStringLiteral("second")}},
        {QStringLiteral("first\r\n") + longline, {QStringLiteral("first"), cut}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvdraw::drawnlines(c.text), c.lines) << c.text.left(20).toStdString();
}

TEST(drawnlines, neverCutsACharacterInHalf) {
    // A character outside the Basic Multilingual Plane straddling the cut is left out whole.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString text = QString(qvdraw::drawnchars - 1, QLatin1Char('x')) + face + face;
    const QStringList lines = qvdraw::drawnlines(text);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QString(qvdraw::drawnchars - 1, QLatin1Char('x')));
    // One that ends exactly at the cut stays.
    const QString fits = QString(qvdraw::drawnchars - 2, QLatin1Char('x')) + face + face;
    EXPECT_EQ(qvdraw::drawnlines(fits)[0],
              QString(qvdraw::drawnchars - 2, QLatin1Char('x')) + face);
}

} // namespace
