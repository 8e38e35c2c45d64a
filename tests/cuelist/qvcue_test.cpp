/*
 * Tests the cue-list row widget and the green picture widget by drawing them offscreen and reading
 * the pixels back. Each row is built the way the main window builds one. The tests set its texts
 * and flags, then call redraw to paint picture(). They check colours with opaque and inkbox, and
 * count redraws() to see when painting actually happened. Mouse presses are simulated with QTest,
 * and a QSignalSpy on action tells apart a click that selects the row from a click that edits the
 * lit row.
 */
#include "cuelist/qvcue.h"
#include "cuelist/qvpic.h"

#include "paintwatch.h"
#include "pictureutil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

// Expected colours: Event_Open makes litcolor blue and offcolor cyan, the 16:9 box is drawn green,
// and makerow paints heading rows teal.
const QColor blue(0, 0, 255);
const QColor cyan(0, 255, 255);
const QColor green(0, 255, 0);
const QColor teal(0, 128, 128);

// A row as the main window builds it: laid out, opened, then given line height 16 and
// margin 4; the heading row also loses its green box and turns teal.
std::unique_ptr<qvcue> makerow(bool heading = false, int width = 776) {
    // kt is 5 when Event_Open runs, which makes the height 2*5+24 = 34. Setting kt to 4 afterwards
    // means the next redraw is sized 2*4 plus whole lines of 16: 40 for a two-line cue row, 24 for
    // a one-line heading.
    auto r = std::make_unique<qvcue>();
    r->resize(width, 20);
    r->kt = 5;
    r->litcolor = green;
    r->Event_Open();
    r->setkh(16);
    r->kt = 4;
    if (heading) {
        r->iscue = false;
        r->offcolor = teal;
    }
    return r;
}

struct box {
    int x, w;
};
// Column boxes as x and width at row width 776: number 71..118, in 123..210, out 215..302,
// character 307..402, text from 407 to the row's end. Each right edge equals the matching
// qnumright, qinright, qoutright or qcharright, and a 4-pixel gap separates columns.
constexpr box boxes[] = {{71, 48}, {123, 88}, {215, 88}, {307, 96}, {407, 776 - 407}};

// Event_Open turns the default black litcolor into blue and sizes the row from kt. setkh only
// stores the line height and shrinks the text size from 20 to 13. It neither redraws nor resizes.
TEST(qvcue, openingSetsColoursTextSizeAndHeight) {
    qvcue r;
    r.resize(776, 20);
    EXPECT_EQ(r.litcolor, QColor(0, 0, 0));
    r.kt = 5;
    r.Event_Open();
    EXPECT_EQ(r.litcolor, blue);
    EXPECT_EQ(r.offcolor, cyan);
    EXPECT_EQ(r.height(), 2 * 5 + 24);
    EXPECT_EQ(r.textsize(), 20);
    const auto before = r.redraws();
    r.setkh(16);
    EXPECT_EQ(r.kh, 16);
    EXPECT_EQ(r.textsize(), 13);
    EXPECT_EQ(r.height(), 34) << "setkh leaves the height to the next redraw";
    EXPECT_EQ(r.redraws(), before);
}

TEST(qvcue, boxesStandInTheirColumns) {
    for (bool heading : {false, true}) {
        auto r = makerow(heading);
        r->redraw();
        const QImage& img = r->picture();
        const QColor fill = heading ? teal : cyan;
        // 24 = 4 + 16 + 4 for a heading's single line; 40 = 4 + 2*16 + 4 for a cue row's two
        // lines. The drawn height becomes mh, and the picture matches the widget size.
        EXPECT_EQ(r->height(), heading ? 24 : 40);
        EXPECT_EQ(r->mh, r->height());
        EXPECT_EQ(img.size(), r->size());
        EXPECT_EQ(r->qnumright, 119);
        EXPECT_EQ(r->qinright, 211);
        EXPECT_EQ(r->qoutright, 303);
        EXPECT_EQ(r->qcharright, 403);

        // The 16:9 box: 67 wide, one pixel in from top and bottom; none on the heading row.
        EXPECT_EQ(opaque(img, 0, 1, green), !heading);
        EXPECT_EQ(opaque(img, 66, heading ? 22 : 38, green), !heading);
        EXPECT_EQ(qAlpha(img.pixel(67, 10)), 0);
        EXPECT_EQ(qAlpha(img.pixel(10, 0)), 0);

        for (const box& b : boxes) {
            const int mid = 10; // below the top margin of 4, within one line of 16
            // Each box is filled from x to x+w-2; the pixel just before x and the pixel at x+w-1
            // stay transparent.
            EXPECT_TRUE(opaque(img, b.x, mid, fill)) << b.x << " heading " << heading;
            EXPECT_TRUE(opaque(img, b.x + b.w - 2, mid, fill)) << b.x;
            EXPECT_EQ(qAlpha(img.pixel(b.x - 1, mid)), 0) << b.x;
            // Guards the read of the right-edge pixel so it stays inside the image.
            if (b.x + b.w - 1 < img.width()) {
                EXPECT_EQ(qAlpha(img.pixel(b.x + b.w - 1, mid)), 0) << b.x;
            }
            EXPECT_EQ(qAlpha(img.pixel(b.x + 8, 3)), 0) << "top margin " << b.x;
        }
        // Number, in and out are one line high; character and text two lines on a cue row.
        EXPECT_TRUE(opaque(img, 95, 18, fill));
        EXPECT_EQ(qAlpha(img.pixel(95, 19)), 0);
        for (int x : {350, 500}) {
            EXPECT_TRUE(opaque(img, x, 18, fill)) << x;
            if (!heading) {
                EXPECT_TRUE(opaque(img, x, 34, fill)) << x;
            } else {
                EXPECT_EQ(qAlpha(img.pixel(x, 19)), 0) << x;
            }
        }
    }
}

// A lit row swaps its fill to litcolor, which is blue after Event_Open, but the 16:9 box keeps its
// own green.
TEST(qvcue, litRowsTakeTheLitColour) {
    auto r = makerow();
    r->lit = true;
    r->redraw();
    for (const box& b : boxes)
        EXPECT_TRUE(opaque(r->picture(), b.x + 4, 10, blue)) << b.x;
    EXPECT_TRUE(opaque(r->picture(), 30, 20, green)) << "the 16:9 box stays green";
}

TEST(qvcue, textIsWhiteOnDarkFillsAndBlackOnTheOthers) {
    // Pairs of fills one unit apart in a single channel: pure blue and teal get white text, yet
    // (0,0,254) and (0,128,129) get black. This pins where the switch between inks falls.
    const struct {
        QColor fill;
        bool white;
    } cases[] = {
        {QColor(255, 0, 0), true},
        {blue, true},
        {teal, true},
        {cyan, false},
        {green, false},
        {QColor(0, 0, 254), false},
        {QColor(0, 128, 129), false},
    };
    for (const auto& c : cases) {
        auto r = makerow();
        r->offcolor = c.fill;
        r->qnum = "88";
        r->qtext = "Hello";
        r->redraw();
        // Interiors of the number box and the text box, where "88" and "Hello" are drawn.
        for (const QRect area : {QRect(72, 5, 46, 14), QRect(408, 5, 100, 30)}) {
            EXPECT_EQ(inkbox(r->picture(), area, lightink).isEmpty(), !c.white)
                << c.fill.name().toStdString();
            EXPECT_EQ(inkbox(r->picture(), area, darkink).isEmpty(), c.white)
                << c.fill.name().toStdString();
        }
    }
}

TEST(qvcue, textsAreCentredOrLeftAlignedOnOneBaseline) {
    auto r = makerow();
    r->qnum = "88";
    r->qin = "00:01:02:03";
    r->qchar = "HAMLET";
    r->qtext = "To be,\r\nor not";
    // "\r\n" splits the cue text into the two lines of the text box.
    r->redraw();
    const QImage& img = r->picture();
    const auto dark = [&](const QRect& area) { return inkbox(img, area, darkink); };
    // Baseline 16 below the row's top: 4 + (8 + 6.5 made whole) - 2.
    const QRect num = dark(QRect(71, 4, 48, 32));
    EXPECT_NEAR(num.center().x(), 71 + 24, 2);
    EXPECT_NEAR(num.bottom(), 15, 1);
    EXPECT_NEAR(dark(QRect(123, 4, 88, 32)).center().x(), 123 + 44, 2);
    // The character column is left-aligned 4 pixels in from its box edge, on the same baseline as
    // the number.
    const QRect chr = dark(QRect(307, 4, 96, 32));
    EXPECT_NEAR(chr.left(), 307 + 4, 2);
    EXPECT_NEAR(chr.bottom(), 15, 1);
    // The cue's two lines fill the two-line box.
    const QRect text = dark(QRect(407, 4, 369, 36));
    EXPECT_NEAR(text.left(), 407 + 4, 2);
    EXPECT_LT(text.top(), 8);
    EXPECT_GT(text.bottom(), 26);
    EXPECT_LT(text.bottom(), 38);
    EXPECT_TRUE(dark(QRect(215, 4, 88, 32)).isEmpty()) << "an empty text draws only its box";
}

TEST(qvcue, textColumnIsDrawnOnlyWhenItHasWidth) {
    // A text box appears only once the row is wider than its start at 407: at 406 or 407 nothing
    // is drawn past the character box, at 420 it is. The height stays 40 in every case.
    const struct {
        int width;
        bool textbox;
    } cases[] = {{300, false}, {406, false}, {407, false}, {420, true}};
    for (const auto& c : cases) {
        auto r = makerow(false, c.width);
        r->qtext = "Hello";
        r->redraw();
        const QImage& img = r->picture();
        ASSERT_EQ(img.width(), c.width);
        // Starts at qcharright (403), so any alpha found here belongs to the text column.
        const QRect past(403, 0, 40, img.height());
        EXPECT_EQ(inkbox(img, past, [](QRgb p) { return qAlpha(p) != 0; }).isEmpty(), !c.textbox)
            << c.width;
        EXPECT_EQ(r->height(), 40);
    }
}

TEST(qvcue, clearEmptiesAndUnlightsTheRow) {
    auto r = makerow();
    r->qnum = "1";
    r->qin = "00:00:01:00";
    r->qout = "00:00:02:00";
    r->qchar = "A";
    r->qtext = "Line\r\nline";
    r->lit = true;
    r->redraw();
    const auto before = r->redraws();
    // clear costs exactly one redraw; it empties all five texts and drops lit.
    r->clear();
    EXPECT_EQ(r->redraws(), before + 1);
    EXPECT_FALSE(r->lit);
    for (const QString* s : {&r->qnum, &r->qin, &r->qout, &r->qchar, &r->qtext})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_EQ(r->height(), 40);
    const QImage& img = r->picture();
    EXPECT_TRUE(opaque(img, 30, 20, green));
    // The predicate flags any pixel that is not cyan, so an empty result shows the box interiors
    // hold only fill and no leftover text.
    for (const box& b : boxes)
        EXPECT_TRUE(inkbox(img, QRect(b.x + 3, 6, b.w - 6, 10),
                           [](QRgb p) { return (p & RGB_MASK) != (cyan.rgb() & RGB_MASK); })
                        .isEmpty())
            << b.x;

    // Because clear unlit the row, a press raises action instead of editing a field.
    QSignalSpy spy(r.get(), &qvcue::action);
    QTest::mousePress(r.get(), Qt::LeftButton, {}, QPoint(95, 10));
    EXPECT_EQ(spy.count(), 1) << "a cleared row is unlit and can be selected";
}

TEST(qvcue, clickOnTheLitRowWritesPlaceholders) {
    using field = QString qvcue::*;
    const std::array<field, 5> fields = {&qvcue::qnum, &qvcue::qin, &qvcue::qout, &qvcue::qchar,
                                         &qvcue::qtext};
    const std::array<QString, 5> texts = {"7", "00:00:01:00", "00:00:02:00", "A", "t"};
    const struct {
        int x;
        std::size_t column;
        const char* text;
    } cases[] = {
        {10, 0, "0000"}, // the green box counts as the number column
        {100, 0, "0000"},  {118, 0, "0000"},     {119, 1, "00:00:00:00"}, {250, 2, "00:00:00:00"},
        {350, 3, "vemol"}, {403, 4, "new text"}, {700, 4, "new text"},
    };
    for (const auto& c : cases) {
        auto r = makerow();
        for (std::size_t i = 0; i < fields.size(); ++i)
            (*r).*fields[i] = texts[i];
        r->lit = true;
        r->redraw();
        QSignalSpy spy(r.get(), &qvcue::action);
        const auto redraws = r->redraws();
        QTest::mousePress(r.get(), Qt::LeftButton, {}, QPoint(c.x, 20));
        EXPECT_EQ(spy.count(), 0) << c.x;
        // A press on the lit row writes the placeholder for the column under the mouse, redraws
        // once, raises no action and stays lit. The other four texts keep their values.
        EXPECT_EQ(r->redraws(), redraws + 1) << c.x;
        EXPECT_TRUE(r->lit);
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ((*r).*fields[i], i == c.column ? QString(c.text) : texts[i])
                << "x " << c.x << " column " << i;
    }
    auto r = makerow();
    r->lit = true;
    r->qnum = "7";
    r->redraw();
    QTest::mousePress(r.get(), Qt::LeftButton, {}, QPoint(100, 10));
    // A lit row's fill is blue, which takes white text, so the light ink of "0000" shows in the
    // number box right after the press.
    EXPECT_FALSE(inkbox(r->picture(), QRect(72, 5, 46, 14), lightink).isEmpty())
        << "the placeholder shows at once";
}

// On an unlit row, whether cue or heading, each press anywhere raises action once and leaves the
// texts as they were.
TEST(qvcue, clickOnAnUnlitRowRaisesAction) {
    for (bool heading : {false, true}) {
        auto r = makerow(heading);
        r->qnum = "7";
        r->redraw();
        QSignalSpy spy(r.get(), &qvcue::action);
        for (int x : {10, 100, 500})
            QTest::mousePress(r.get(), Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_EQ(spy.count(), 3);
        EXPECT_EQ(r->qnum, "7");
    }
}

TEST(qvcue, paintRedrawsWhatChangedAndSetsTheHeight) {
    auto r = makerow();
    r->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r.get()));
    // A paint on its own resizes the row to its drawn height of 40, whatever the window system
    // first gave it.
    r->repaint();
    EXPECT_EQ(r->height(), 40) << "the row draws itself 40 high whatever it was given";
    r->qnum = "12";
    const auto before = r->redraws();
    r->repaint();
    // A repaint redraws only after a field has changed; the second, unchanged repaint costs no
    // redraw.
    EXPECT_EQ(r->redraws(), before + 1);
    EXPECT_FALSE(inkbox(r->picture(), QRect(71, 4, 48, 16), darkink).isEmpty());
    r->repaint();
    EXPECT_EQ(r->redraws(), before + 1);
}

// The main window writes a row's texts and lit state and then calls redraw, and a click on the
// lit row writes a placeholder: each reaches the screen by itself.
TEST(qvcue, aChangeSchedulesAPaint) {
    auto r = makerow();
    paintwatch watch(*r);
    ASSERT_TRUE(watch.exposed());
    const struct {
        const char* what;
        std::function<void(qvcue&)> call;
    } cases[] = {
        {"texts and lit, then redraw",
         [](qvcue& r) {
             r.qnum = "12";
             r.qtext = "Hello\r\nthere";
             r.lit = true;
             r.redraw();
         }},
        {"click on the lit row",
         [](qvcue& r) { QTest::mouseClick(&r, Qt::LeftButton, {}, QPoint(100, 10)); }},
    };
    for (const auto& c : cases) {
        const int seen = watch.paints();
        c.call(*r);
        // paintedsince compares against the count taken before the change, so each path has to
        // schedule its own paint.
        EXPECT_TRUE(watch.paintedsince(seen)) << c.what << ": no paint follows the change";
    }
}

// Wrap mode is never switched on by the program, but the row still supports it.
TEST(qvcue, wrapModeGrowsTheRowAndLosesNoWord) {
    auto r = makerow();
    // Turning subtitle off switches on wrap mode, where long texts wrap onto more lines instead of
    // holding two.
    r->subtitle = false;
    r->qtext = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
               "fifteen sixteen seventeen eighteen nineteen twenty";
    r->qchar = "Supercalifragilisticexpialidocious";
    r->redraw();
    EXPECT_GT(r->mh, 2 * 4 + 16);
    EXPECT_EQ(r->height(), r->mh);
    // The grown height is the 8 pixels of margin plus a whole number of 16-pixel lines.
    EXPECT_EQ((r->mh - 8) % 16, 0);
    const QImage& img = r->picture();
    EXPECT_FALSE(inkbox(img, QRect(307, 4, 96, 16), darkink).isEmpty())
        << "a word wider than its box still shows";
    // The text box runs to mh - 4, leaving room for the bottom margin.
    const QRect text = inkbox(img, QRect(407, 4, 369, r->mh - 4), darkink);
    EXPECT_GT(text.bottom(), 4 + 16 * 2) << "the text runs over several lines";
}

// qvpic paints every pixel of its picture in exactly green's rgba, at the size it was given.
TEST(qvpic, fillsItselfGreen) {
    qvpic p;
    p.resize(144, 81);
    p.redraw();
    const QImage& img = p.picture();
    ASSERT_EQ(img.size(), QSize(144, 81));
    EXPECT_TRUE(inkbox(img, img.rect(), [](QRgb c) { return c != green.rgba(); }).isEmpty());
}

} // namespace
