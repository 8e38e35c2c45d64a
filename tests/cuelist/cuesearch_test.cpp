#include "cuelist/cuesearch.h"

#include "common/qvsr.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

cuedata cue(std::int32_t in, std::int32_t out, const char* line1 = "", const char* line2 = "") {
    cuedata c;
    c.infrms = in;
    c.outfrms = out;
    c.qin = qvsr::frms2str(in);
    c.qout = qvsr::frms2str(out);
    c.qline1 = QString::fromUtf8(line1);
    c.qline2 = QString::fromUtf8(line2);
    return c;
}

struct step {
    std::int32_t position;
    const char* text; // nullptr: no cue covers the position
    std::int32_t cursor;
};

// Reports the positions in order, carrying the cursor from one to the next.
void walk(const QList<cuedata>& list, std::int32_t cursor, std::initializer_list<step> steps) {
    for (const step& s : steps) {
        const QString text = cuesearch::updsline(list, cursor, s.position);
        EXPECT_EQ(text, s.text ? QString::fromUtf8(s.text) : QString()) << "at " << s.position;
        EXPECT_EQ(cursor, s.cursor) << "at " << s.position;
    }
}

TEST(cuesearch, followsPositionsThroughCuesAndGaps) {
    // 00:00:01:00-00:00:03:00 and 00:00:05:00-00:00:07:00: a cue's in time is not its own.
    const QList<cuedata> list = {cue(25, 75, "One", "a"), cue(125, 175, "Two", "b")};
    walk(list, -1,
         {{25, nullptr, 0},
          {26, "One\r\na", 0},
          {75, "One\r\na", 0},
          {76, nullptr, 1}, // the cue after the gap
          {125, nullptr, 1},
          {126, "Two\r\nb", 1},
          {176, nullptr, 1}, // after the last cue: the last
          {150, "Two\r\nb", 1},
          {30, "One\r\na", 0}, // a jump back walks back
          {-500, nullptr, 0},
          {100000, nullptr, 1}});
}

TEST(cuesearch, backToBackAndGapToGap) {
    const QList<cuedata> list = {cue(50, 100, "first"), cue(100, 150, "second"),
                                 cue(200, 250, "third"), cue(300, 350, "fourth")};
    walk(list, 0,
         {{100, "first\r\n", 0},
          {101, "second\r\n", 1},
          {100, "first\r\n", 0},
          {175, nullptr, 2},
          {275, nullptr, 3}, // from one gap into the next: the text stays empty
          {160, nullptr, 2}});
}

TEST(cuesearch, plainTextCuesLeaveTheCursorOnTheLast) {
    // Plain-text cues have both counts 0: every position above 0 lies after the last cue.
    const QList<cuedata> list = {cue(0, 0, "alpha"), cue(0, 0, "beta"), cue(0, 0, "gamma")};
    walk(list, 0, {{1, nullptr, 2}, {90000, nullptr, 2}, {0, nullptr, 0}});
}

TEST(cuesearch, cursorOutsideTheListIsBroughtIn) {
    const QList<cuedata> list = {cue(25, 75, "One"), cue(125, 175, "Two")};
    for (std::int32_t start : {-7, -1, 2, 99, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()}) {
        std::int32_t cursor = start;
        EXPECT_EQ(cuesearch::updsline(list, cursor, 26), QStringLiteral("One\r\n")) << start;
        EXPECT_EQ(cursor, 0) << start;
        cursor = start;
        EXPECT_EQ(cuesearch::updsline(list, cursor, 130), QStringLiteral("Two\r\n")) << start;
        EXPECT_EQ(cursor, 1) << start;
    }
    std::int32_t cursor = 5;
    EXPECT_EQ(cuesearch::updsline({}, cursor, 26), QString());
    EXPECT_EQ(cursor, 0);
}

// The position table computed directly: inside a cue, that cue; in a gap, the cue after the
// gap; at or before the first cue, the first; after the last, the last.
std::int32_t expectedcue(const QList<cuedata>& list, std::int32_t p, QString& text) {
    const auto last = static_cast<std::int32_t>(list.size() - 1);
    for (std::int32_t k = 0; k <= last; ++k) {
        if (list[k].infrms < p && p <= list[k].outfrms) {
            text = cuetext(list[k]);
            return k;
        }
    }
    text.clear();
    if (p <= list[0].infrms)
        return 0;
    for (std::int32_t k = 1; k <= last; ++k) {
        if (list[k - 1].outfrms < p && p <= list[k].infrms)
            return k;
    }
    return last;
}

TEST(cuesearch, walkAgreesWithALinearScan) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::mt19937 rng(seed);
        const auto uniform = [&rng](std::int32_t lo, std::int32_t hi) {
            return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
        };
        // Cues in time order; gaps of 0 make back-to-back cues, lengths of 0 cover nothing.
        QList<cuedata> list;
        std::int32_t t = uniform(-100, 100);
        const std::int32_t count = uniform(1, 40);
        for (std::int32_t k = 0; k < count; ++k) {
            t += uniform(0, 3) == 0 ? 0 : uniform(1, 20);
            const std::int32_t in = t;
            t += uniform(0, 9) == 0 ? 0 : uniform(1, 30);
            list.append(cue(in, t, qPrintable(QString::number(k))));
        }
        const std::int32_t lo = list.front().infrms - 20;
        const std::int32_t hi = list.back().outfrms + 20;

        std::int32_t cursor = 0;
        std::int32_t p = lo;
        for (int i = 0; i < 3000; ++i) {
            const std::int32_t kind = uniform(0, 9);
            if (kind < 6)
                p += 1; // running timecode
            else if (kind < 8)
                p = uniform(lo, hi); // a locate anywhere
            else if (kind < 9)
                p -= uniform(1, 40); // a short step back
            else
                cursor = uniform(-2, count + 2); // a list edited under the cursor
            QString want;
            const std::int32_t wantcue = expectedcue(list, p, want);
            const QString got = cuesearch::updsline(list, cursor, p);
            ASSERT_EQ(got, want) << "seed " << seed << " step " << i << " position " << p;
            ASSERT_EQ(cursor, wantcue) << "seed " << seed << " step " << i << " position " << p;
        }
    }
}

TEST(cuesearch, firstRowStandsFiveAbove) {
    const struct {
        std::int32_t qsel, scrollmax, first;
    } cases[] = {
        {0, 100, 0}, {3, 100, 0},   {4, 100, 0},  {5, 100, 0},
        {6, 100, 1}, {20, 100, 15}, {20, 10, 10}, // never past the scroll bar's maximum
        {20, -5, 0},                              // a short list's maximum is below 0
        {3, -12, 0}, {-1, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cuesearch::firstrow(c.qsel, c.scrollmax), c.first)
            << c.qsel << " max " << c.scrollmax;
}

TEST(cuesearch, offsetShiftsCountsAndRewritesTexts) {
    QList<cuedata> list = {cue(0, 50, "a"), cue(90000, 2159999, "b"), cuedata{}};
    list[2].qline1 = QStringLiteral("plain");
    const QList<cuedata> before = list;

    cuesearch::setoffset(list, -25);
    EXPECT_EQ(list[0].infrms, -25);
    EXPECT_EQ(list[0].qin, QStringLiteral("23:59:59:00"));
    EXPECT_EQ(list[0].outfrms, 25);
    EXPECT_EQ(list[0].qout, QStringLiteral("00:00:01:00"));
    EXPECT_EQ(list[2].qin, QStringLiteral("23:59:59:00")); // plain-text cues get texts too
    EXPECT_EQ(list[2].qline1, QStringLiteral("plain"));

    cuesearch::setoffset(list, 25);
    for (qsizetype k = 0; k < 2; ++k) {
        EXPECT_EQ(list[k].infrms, before[k].infrms);
        EXPECT_EQ(list[k].outfrms, before[k].outfrms);
        EXPECT_EQ(list[k].qin, before[k].qin);
        EXPECT_EQ(list[k].qout, before[k].qout);
    }
    // Beyond a day the count keeps the plain sum; only the text wraps.
    cuesearch::setoffset(list, 2160000);
    EXPECT_EQ(list[1].outfrms, 2159999 + 2160000);
    EXPECT_EQ(list[1].qout, QStringLiteral("23:59:59:24"));
}

TEST(cuesearch, offsetClampsAtTheEndsOfTheRange) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    QList<cuedata> list = {cue(top - 10, top - 5), cue(bottom + 5, bottom + 10)};
    cuesearch::setoffset(list, 100);
    EXPECT_EQ(list[0].infrms, top);
    EXPECT_EQ(list[0].outfrms, top);
    EXPECT_EQ(list[1].infrms, bottom + 105);
    cuesearch::setoffset(list, bottom);
    EXPECT_EQ(list[1].infrms, bottom);
    EXPECT_EQ(list[0].qin, qvsr::frms2str(list[0].infrms));
    EXPECT_EQ(list[1].qout, qvsr::frms2str(bottom));
}

} // namespace
