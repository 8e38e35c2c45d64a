/*
 * Tests the qvkey widget: a drawn key with a caption, fill colours, an optional block cursor and a
 * press signal. Most tests build a key the way a window does, through placedkey, then change it
 * through setters or direct field writes. They inspect the composed picture with the pixel helpers
 * opaque and inkbox and count redraws through redraws(). The tests fix when a key redraws: a
 * setter only on a real change, setcolor always, and a direct write only at the next paint. They
 * also fix how opening and setheight size the text from the height.
 */
#include "common/qvkey.h"

#include "paintwatch.h"
#include "pictureutil.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The lit fill that placed sets; also the cursor colour on an unlit key.
const QColor placedlit(128, 255, 128);
// The unlit fill that placed sets; also the cursor colour on a lit key.
const QColor grey(208, 208, 208);

// A key as a window places it: placed values, sized, then opened.
std::unique_ptr<qvkey> placedkey(int w, int h, std::int32_t textsize = 0) {
    // placed comes before resize and Event_Open, because opening replaces the textsize given here
    // with one taken from the height.
    auto k = std::make_unique<qvkey>();
    qvkey::placed(*k, textsize);
    k->resize(w, h);
    k->Event_Open();
    return k;
}

// Where the caption's text lies: away from the outline and the rounded corners.
QRect inside(const qvkey& k) {
    // For 60 × 22 this spans (3, 2) to (55, 18), clear of the outline at columns 0 and 58 and rows
    // 0 and 20.
    return QRect(3, 2, k.width() - 7, k.height() - 5);
}

TEST(qvkey, placedValuesAndOpeningSizeTheText) {
    // Passes textsize 14 to show that opening overrides it.
    auto k = placedkey(60, 22, 14);
    EXPECT_EQ(k->litcolor, placedlit);
    EXPECT_EQ(k->offcolor, grey);
    EXPECT_EQ(k->Textfont, "System");
    EXPECT_EQ(k->caption, "Caption");
    EXPECT_TRUE(k->Bold);
    EXPECT_FALSE(k->lit);
    EXPECT_EQ(k->textsize, 12) << "the size given at creation is replaced when the key opens";

    const struct {
        int height;
        std::int32_t textsize;
        std::int32_t deltay;
    } cases[] = {{21, 12, -2}, {22, 12, -2}, {25, 14, -3}, {28, 16, -3}, {30, 17, -3}};
    // The drawn deltay is minus the height over eight in integer division (22 / 8 = 2, 25 / 8 =
    // 3); textsize grows with height, 12 at 22 and 16 at 28.
    for (const auto& c : cases) {
        auto opened = placedkey(80, c.height, 14);
        EXPECT_EQ(opened->textsize, c.textsize) << c.height;
        EXPECT_EQ(opened->deltay, -5) << "set by drawing, not by opening";
        // No case expects this value, so the check shows that redraw sets deltay.
        opened->deltay = 40;
        opened->redraw();
        EXPECT_EQ(opened->deltay, c.deltay) << c.height;

        qvkey k2;
        k2.resize(80, 10);
        const auto before = k2.redraws();
        // setheight gives the same textsize as opening would, but draws nothing.
        k2.setheight(c.height);
        EXPECT_EQ(k2.height(), c.height);
        EXPECT_EQ(k2.textsize, c.textsize) << c.height;
        EXPECT_EQ(k2.redraws(), before) << "setheight does not redraw";
    }
}

TEST(qvkey, settersRedrawOnlyOnAChangeButSetcolorAlways) {
    auto k = placedkey(80, 22);
    // A known caption first, so the first case is no change.
    k->setcaption("00:00:00:00");
    const struct {
        const char* what;
        std::function<void(qvkey&)> call;
        int redraws;
    } cases[] = {
        {"same caption", [](qvkey& k) { k.setcaption("00:00:00:00"); }, 0},
        {"caption differing in case", [](qvkey& k) { k.setcaption("Edit"); }, 1},
        {"same caption other case", [](qvkey& k) { k.setcaption("EDIT"); }, 0},
        {"lit", [](qvkey& k) { k.setlit(true); }, 1},
        {"lit again", [](qvkey& k) { k.setlit(true); }, 0},
        {"unlit", [](qvkey& k) { k.setlit(false); }, 1},
        {"kursor 3", [](qvkey& k) { k.setkursor(3); }, 1},
        {"kursor 3 again", [](qvkey& k) { k.setkursor(3); }, 0},
        {"colour blue, no such scheme", [](qvkey& k) { k.setcolor("blue"); }, 1},
        {"colour lime", [](qvkey& k) { k.setcolor("LIME"); }, 1},
        {"colour lime again", [](qvkey& k) { k.setcolor("lime"); }, 1},
    };
    // The cases share one key, so each expects the state left by the case before it; setcaption
    // compares without regard to case, while setcolor redraws even when nothing changes.
    for (const auto& c : cases) {
        const auto before = k->redraws();
        c.call(*k);
        EXPECT_EQ(k->redraws() - before, c.redraws) << c.what;
    }
    // Edit was taken; the later EDIT counted as equal and was ignored.
    EXPECT_EQ(k->caption, "Edit") << "a caption differing only in case is not taken";
    EXPECT_EQ(k->kursor, 3);
    // LIME and lime both give a green lit fill with black lit text.
    EXPECT_EQ(k->litcolor, QColor(0, 255, 0));
    EXPECT_EQ(k->TextLitcolor, QColor(0, 0, 0));
}

TEST(qvkey, redSchemeShowsOnlyOnceLit) {
    auto k = placedkey(60, 22);
    k->setcaption("Abort");
    // Captured before setcolor to show that the unlit picture stays the same.
    const QImage unlit = k->picture();
    const auto before = k->redraws();
    k->setcolor("Red");
    EXPECT_EQ(k->redraws(), before + 1);
    EXPECT_EQ(k->picture(), unlit) << "unlit keys show no trace of the lit scheme";
    EXPECT_EQ(k->offcolor, grey);
    EXPECT_EQ(k->TextOffColor, QColor(0, 0, 0));

    k->setlit(true);
    // Pixel (3, 11) lies just inside the left outline at mid height, so it shows the fill.
    EXPECT_TRUE(opaque(k->picture(), 3, 11, QColor(255, 0, 0)));
    // lightink and darkink sort pixels by brightness; on the red scheme the caption turns light.
    EXPECT_FALSE(inkbox(k->picture(), inside(*k), lightink).isEmpty()) << "white caption";
    EXPECT_TRUE(inkbox(k->picture(), inside(*k), darkink).isEmpty());
}

TEST(qvkey, fillOutlineAndUntouchedEdges) {
    auto k = placedkey(60, 22);
    // An empty caption leaves only fill and outline to check.
    k->setcaption("");
    for (bool on : {false, true}) {
        k->setlit(on);
        const QImage& img = k->picture();
        const QColor fill = on ? placedlit : grey;
        // With no caption and no cursor, all within the outline is the fill.
        EXPECT_EQ(inkbox(img, QRect(3, 3, 53, 15), [&](QRgb p) { return p != fill.rgba(); }),
                  QRect())
            << on;
        // Top, left, right and bottom points of the outline on a 60 × 22 key, which spans columns
        // 0 to 58 and rows 0 to 20.
        for (const QPoint p : {QPoint(30, 0), QPoint(0, 11), QPoint(58, 11), QPoint(30, 20)})
            EXPECT_TRUE(opaque(img, p.x(), p.y(), Qt::black)) << p.x() << "," << p.y();
        // The last column and row, and the corners outside the rounding, are left empty.
        EXPECT_EQ(qAlpha(img.pixel(59, 11)), 0);
        EXPECT_EQ(qAlpha(img.pixel(30, 21)), 0);
        // Corner pixels outside the rounding may keep slight antialiasing, so the test asks for
        // alpha below 32 rather than 0.
        EXPECT_LT(qAlpha(img.pixel(0, 0)), 32);
    }
}

TEST(qvkey, captionIsCentredOnItsBaseline) {
    const struct {
        int w, h;
        const char* caption;
        int baseline; // (h / 2 + textsize / 2) - h / 8
    } cases[] = {
        {60, 22, "Edit", 17 - 2},
        {67, 25, "Screen", 19 - 3},
        {138, 28, "01:23:45:12", 22 - 3},
        {80, 30, "Test", 23 - 3},
    };
    // For 60 × 22 with textsize 12 the baseline is (11 + 6) - 2 = 15; for 80 × 30 with textsize 17
    // it is (15 + 8) - 3 = 20.
    for (const auto& c : cases) {
        auto k = placedkey(c.w, c.h);
        k->setcaption(c.caption);
        const QRect ink = inkbox(k->picture(), inside(*k), darkink);
        ASSERT_FALSE(ink.isEmpty()) << c.caption;
        // The ink's centre must lie within 2 pixels of half the width.
        EXPECT_NEAR(ink.center().x(), c.w / 2, 2) << c.caption;
        // Letters and digits without descenders stand on the baseline.
        EXPECT_NEAR(ink.bottom(), c.baseline - 1, 1) << c.caption;
        // The letters must reach higher than 5 rows above the baseline.
        EXPECT_LT(ink.top(), c.baseline - 5) << c.caption;
    }
}

TEST(qvkey, directWritesShowAtTheNextPaint) {
    auto k = placedkey(80, 22);
    k->caption = "Play";
    k->show();
    // Waits until the window is shown, then paints once so that the composed picture is current.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k.get()));
    k->repaint();
    const QImage shown = k->picture();
    auto before = k->redraws();

    // Writing lit directly skips the setter, so nothing is drawn until a paint.
    k->lit = true;
    EXPECT_EQ(k->redraws(), before);
    EXPECT_EQ(k->picture(), shown) << "a direct write draws nothing";
    k->repaint();
    EXPECT_EQ(k->redraws(), before + 1);
    EXPECT_TRUE(opaque(k->picture(), 3, 11, placedlit));

    before = k->redraws();
    // Of the repaints around setcaption, only the one after the change composes a new picture; a
    // repaint with nothing changed reuses the last one.
    k->repaint();
    k->setcaption("Stop");
    k->repaint();
    EXPECT_EQ(k->redraws(), before + 1) << "unchanged paints reuse the composed key";
}

// A change made through a setter reaches the screen by itself: the owning windows call nothing
// else after it.
TEST(qvkey, aChangeSchedulesAPaint) {
    auto k = placedkey(103, 28);
    k->caption = "00:00:00:00";
    k->highlight = true;
    // paintwatch counts paints of the shown key; each setter must lead to one without an explicit
    // repaint.
    paintwatch watch(*k);
    ASSERT_TRUE(watch.exposed());
    const struct {
        const char* what;
        std::function<void(qvkey&)> call;
    } cases[] = {
        {"setcaption", [](qvkey& k) { k.setcaption("01:02:03:04"); }},
        {"setlit", [](qvkey& k) { k.setlit(true); }},
        {"setkursor", [](qvkey& k) { k.setkursor(4); }},
        {"setcolor", [](qvkey& k) { k.setcolor("red"); }},
        {"redraw",
         [](qvkey& k) {
             // redraw also brings a paint after a direct write.
             k.lit = false;
             k.redraw();
         }},
    };
    for (const auto& c : cases) {
        const int seen = watch.paints();
        c.call(*k);
        EXPECT_TRUE(watch.paintedsince(seen)) << c.what << ": no paint follows the change";
    }
}

// The keypad's timecode field: 103 x 28, text size 16, so character width 9 and start 4.
TEST(qvkey, blockCursorFollowsTheTimecodeLayout) {
    const struct {
        std::int32_t kursor;
        int x;
    } cases[] = {{0, 4}, {1, 13}, {3, 31}, {4, 40}, {6, 54}, {7, 63}, {9, 81}, {10, 90}};
    // Lighting the key swaps the colours: the cursor is drawn in the other state's fill.
    for (bool on : {false, true}) {
        for (const auto& c : cases) {
            auto k = placedkey(103, 28);
            ASSERT_EQ(k->textsize, 16);
            k->caption = "";
            k->highlight = true;
            k->lit = on;
            // kursor is written directly and drawn by redraw, skipping the change check in
            // setkursor.
            k->kursor = c.kursor;
            k->redraw();
            const QImage& img = k->picture();
            const QColor cursor = on ? grey : placedlit;
            const QColor fill = on ? placedlit : grey;
            // At row 14 the cursor covers nine columns, c.x to c.x + 8, with fill on both sides.
            EXPECT_TRUE(opaque(img, c.x, 14, cursor)) << c.kursor;
            EXPECT_TRUE(opaque(img, c.x + 8, 14, cursor)) << c.kursor;
            EXPECT_TRUE(opaque(img, c.x - 1, 14, fill)) << c.kursor;
            EXPECT_TRUE(opaque(img, c.x + 9, 14, fill)) << c.kursor;
            // 27 high from the top: under the outline at rows 0 and 26, clear of row 27.
            EXPECT_TRUE(opaque(img, c.x + 4, 1, cursor)) << c.kursor;
            EXPECT_TRUE(opaque(img, c.x + 4, 25, cursor)) << c.kursor;
            EXPECT_EQ(qAlpha(img.pixel(c.x + 4, 27)), 0) << c.kursor;
        }
    }
}

TEST(qvkey, cursorLiesUnderTheCaptionAndOutsideIndexesAreHarmless) {
    auto k = placedkey(103, 28);
    k->highlight = true;
    k->caption = "01:23:45:12";
    k->redraw();
    const QImage withtext = k->picture();
    // Row 24 lies below the digits' baseline, (14 + 8) - 3 = 19, so the cursor shows there.
    EXPECT_TRUE(opaque(withtext, 8, 24, placedlit)) << "cursor below the digits";
    // The first digit is drawn over the cursor's area, so the text lies on top of the cursor.
    EXPECT_FALSE(inkbox(withtext, QRect(4, 2, 9, 24), darkink).isEmpty()) << "digit over it";

    // Out of the timecode's range the same formula may put the cursor beyond the key.
    const auto nocursor = [](const QImage& img) {
        return inkbox(img, img.rect(),
                      [](QRgb p) { return (p & RGB_MASK) == (placedlit.rgb() & RGB_MASK); })
            .isEmpty();
    };
    k->caption = "";
    // Index 11 still draws a cursor, starting at column 100 of a 103-wide key, so part of it falls
    // beyond the key.
    k->setkursor(11);
    EXPECT_TRUE(opaque(k->picture(), 100, 14, placedlit)) << "not clamped to the key";
    // Larger, negative and extreme indexes are stored as given, yet draw no cursor.
    for (std::int32_t i : {12, 100, -2, std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min()}) {
        k->setkursor(i);
        EXPECT_EQ(k->kursor, i);
        EXPECT_TRUE(nocursor(k->picture())) << i;
    }
    // A huge textsize must not break drawing; the picture keeps the key's size.
    k->textsize = std::numeric_limits<std::int32_t>::max();
    k->redraw();
    EXPECT_EQ(k->picture().size(), QSize(103, 28));
}

TEST(qvkey, emptyKeyDrawsNothing) {
    qvkey k;
    k.resize(0, 0);
    // A zero-size key has nothing to draw: the picture stays null and deltay keeps 0.
    k.redraw();
    EXPECT_TRUE(k.picture().isNull());
    EXPECT_EQ(k.deltay, 0);
}

TEST(qvkey, everyPressRaisesAction) {
    auto k = placedkey(60, 22);
    // The spy counts action emissions; neither the lit state nor the button changes whether one is
    // sent.
    QSignalSpy spy(k.get(), &qvkey::action);
    QTest::mousePress(k.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(k.get(), Qt::LeftButton, {}, QPoint(10, 10));
    k->setlit(true);
    QTest::mousePress(k.get(), Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mouseRelease(k.get(), Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mousePress(k.get(), Qt::RightButton, {}, QPoint(30, 10));
    // QTest remembers held buttons for the rest of the process.
    QTest::mouseRelease(k.get(), Qt::RightButton, {}, QPoint(30, 10));
    // Two left presses and one right press make 3.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(k->lit) << "the window decides what a press does";
}

TEST(qvkey, tagsShowCommandCaptions) {
    auto k = placedkey(60, 22);
    // Tag 18 sets the caption On with a red lit fill and white lit text, and leaves the key unlit.
    k->settag(18);
    EXPECT_EQ(k->caption, "On");
    EXPECT_EQ(k->litcolor, QColor(255, 0, 0));
    EXPECT_EQ(k->TextLitcolor, QColor(255, 255, 255));
    EXPECT_FALSE(k->lit);

    // Tag 19 shows Off and lights the key.
    k->settag(19);
    EXPECT_EQ(k->caption, "Off");
    EXPECT_TRUE(k->lit);
    EXPECT_TRUE(opaque(k->picture(), 3, 11, QColor(255, 0, 0)));

    k->settag(7);
    EXPECT_EQ(k->caption, "???");
    EXPECT_EQ(k->Tag, 7);

    k->caption = "Mine";
    auto before = k->redraws();
    k->settag(7);
    EXPECT_EQ(k->caption, "Mine") << "the number already in Tag does nothing";
    EXPECT_EQ(k->redraws(), before);

    // settagnum uses the number itself as the caption, and redraws because the caption changed.
    k->settagnum(7);
    EXPECT_EQ(k->caption, "7");
    EXPECT_EQ(k->redraws(), before + 1);
    // Clearing Tag shows that settagnum sets it even when the caption stays 7.
    k->Tag = 0;
    before = k->redraws();
    k->settagnum(7);
    EXPECT_EQ(k->Tag, 7) << "settagnum always sets Tag";
    EXPECT_EQ(k->redraws(), before) << "but redraws only for a new caption";
    k->settagnum(-12);
    EXPECT_EQ(k->caption, "-12");
}

} // namespace
