/*
 * Tests the qvsr helpers: timecode text to frame counts and back, one-frame steps, the 32-bit
 * clamp, reading a leading number, two-digit padding, hex text for bytes, command captions,
 * splitting a line by pixel width and the dialog that opens a pdf. The rate comes from
 * qvsr::mathstd. At rate 0 the expected values work out to 25 frames a second, one hour being 3600
 * × 25 = 90000 frames; at rate 1 an hour is 108000 = 3600 × 30, and at rate 2 it is 86400 = 3600 ×
 * 24. ratescope switches the rate for one block and puts 0 back when the block ends.
 */
#include "common/qvsr.h"

#include "platform/toolkit.h"
#include "testutil.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Restores the rate selector after a test that switches it.
struct ratescope {
    // The destructor restores rate 0, which the other tests expect.
    explicit ratescope(std::int32_t r) { qvsr::mathstd = r; }
    ~ratescope() { qvsr::mathstd = 0; }
};

struct textcase {
    const char* text;
    std::int32_t frames;
};

TEST(qvsr, str2frmsReadsFixedPositions) {
    // 99:99:99:99 gives 99 × 90000 + 99 × 1500 + 99 × 25 + 99 = 9061074.
    const textcase cases[] = {
        {"", 0},
        {"00:00:00:00", 0},
        {"01:00:00:00", 90000},
        {"99:99:99:99", 9061074},
        {"00:00:00:30", 30}, // a frames field of 25 or more simply adds on
        {"00:00:01:05", 30},
        {"23:59:59:24", 2159999},
        {"01-02-03-04", 90000 + 3000 + 75 + 4},     // separators are never looked at
        {"1:02:03:04", 90000 + 3000 + 75 + 4},      // 10 characters: seconds 7-8, frames 9-10
        {"01:02:03:04:55", 90000 + 3000 + 75 + 55}, // frames are the last two, whatever the length
        {"ab:cd:ef:gh", 0},                         // letters read as 0
        {"1a:00:00:00", 90000},  // a leading number is read up to the first non-digit
        {"-1:00:00:00", -90000}, // a sign is part of the number
        {"7", 7 * 90000 + 7},    // one character: hours and frames both read it
        {"12", 12 * 90000 + 12},
    };
    for (const textcase& c : cases)
        EXPECT_EQ(qvsr::str2frms(QString::fromLatin1(c.text)), c.frames) << c.text;
}

TEST(qvsr, frms2strWrapsIntoOneDay) {
    // Counts wrap modulo one day of 2160000 frames: 9061074 - 4 × 2160000 = 421074, which is 4 h,
    // 40 min, 42 s and 24 frames; -1 wraps to the last frame, and a fraction such as 90000.75 is
    // cut off.
    const struct {
        double frames;
        const char* text;
    } cases[] = {
        {0, "00:00:00:00"},
        {2159999, "23:59:59:24"},
        {2160000, "00:00:00:00"},
        {4320000, "00:00:00:00"},
        {9061074, "04:40:42:24"},
        {-1, "23:59:59:24"},
        {-25, "23:59:59:00"},
        {-2160000, "00:00:00:00"},
        // Beyond a day below zero still reads as a time of day.
        {-2160001, "23:59:59:24"},
        {-4320025, "23:59:59:00"},
        {std::numeric_limits<std::int32_t>::min(), "19:04:14:02"},
        {std::numeric_limits<std::int32_t>::max(), "04:55:45:22"},
        {1e300, "04:55:45:22"}, // out of 32-bit range: clamped, never undefined
        {-1e300, "19:04:14:02"},
        {90000.75, "01:00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvsr::frms2str(c.frames), QString::fromLatin1(c.text)) << c.frames;
}

TEST(qvsr, roundTripOverTheWholeDay) {
    // Every count in the sample gives 11 characters of text that read back to the same count.
    for (std::int32_t f = 0; f < 2160000; f += 997) {
        const QString t = qvsr::frms2str(f);
        ASSERT_EQ(t.size(), 11);
        ASSERT_EQ(qvsr::str2frms(t), f);
    }
}

TEST(qvsr, otherRates) {
    {
        ratescope r(1);
        // At rate 1, frame 29 is the last frame of a second, so one step up carries into the
        // seconds.
        EXPECT_EQ(qvsr::str2frms(u"01:01:01:01"), 108000 + 1800 + 30 + 1);
        EXPECT_EQ(qvsr::frms2str(2592000), QStringLiteral("00:00:00:00"));
        EXPECT_EQ(qvsr::frms2str(29), QStringLiteral("00:00:00:29"));
        EXPECT_EQ(qvsr::inctcstr(u"00:00:00:29"), QStringLiteral("00:00:01:00"));
    }
    {
        ratescope r(2);
        // At rate 2, -1 wraps to frame 23.
        EXPECT_EQ(qvsr::str2frms(u"01:01:01:01"), 86400 + 1440 + 24 + 1);
        EXPECT_EQ(qvsr::frms2str(-1), QStringLiteral("23:59:59:23"));
    }
    // Any other rate makes str2frms give 0 and frms2str show all zeros.
    for (std::int32_t unknown : {-1, 3, 100}) {
        ratescope r(unknown);
        EXPECT_EQ(qvsr::str2frms(u"01:00:00:00"), 0);
        EXPECT_EQ(qvsr::frms2str(90000), QStringLiteral("00:00:00:00"));
    }
}

TEST(qvsr, sumsOutsideThe32BitRangeClamp) {
    EXPECT_EQ(qvsr::toint32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(qvsr::toint32(-1e12), std::numeric_limits<std::int32_t>::min());
    // Truncates toward zero, so -2.9 gives -2; NaN gives 0.
    EXPECT_EQ(qvsr::toint32(-2.9), -2);
    EXPECT_EQ(qvsr::toint32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(qvsr, valReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"12", 12}, {"-7", -7}, {"+3", 3},        {"2.5x", 2.5},
        {".5", 0.5},  {"x1", 0},  {"-", 0},   {".", 0},         {" 1", 0},
        {"12ab", 12}, {"1.", 1},  {"007", 7}, {"-0.25", -0.25},
    };
    // Only a number at the very start counts: a leading blank or letter gives 0, and so does a
    // lone sign or a lone point.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(qvsr::val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(qvsr, i2s) {
    const struct {
        std::int32_t n;
        const char* text;
    } cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {100, "100"}, {-5, "-5"}, {-12, "-12"}};
    // Non-negative numbers are padded to two digits; negative ones keep their sign without
    // padding.
    for (const auto& c : cases)
        EXPECT_EQ(qvsr::i2s(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(qvsr, oneFrameStepsNormaliseAndWrap) {
    const struct {
        const char* from;
        const char* up;
        const char* down;
    } cases[] = {
        {"00:00:00:00", "00:00:00:01", "23:59:59:24"},
        {"23:59:59:24", "00:00:00:00", "23:59:59:23"},
        {"00:00:00:25", "00:00:01:01", "00:00:00:24"},
        {"00:59:59:24", "01:00:00:00", "00:59:59:23"},
        {"", "00:00:00:01", "23:59:59:24"},
    };
    for (const auto& c : cases) {
        // With qvsr::mathstd at 0, every value of the second argument gives the same 25-frame
        // results; 00:00:00:25 is 25 frames, and one more makes 26, which is 1 s and 1 frame.
        for (std::int32_t rate : {0, 1, 2, 99}) {
            EXPECT_EQ(qvsr::inctcstr(QString::fromLatin1(c.from), rate), QString::fromLatin1(c.up))
                << c.from << " rate " << rate;
            EXPECT_EQ(qvsr::dectcstr(QString::fromLatin1(c.from), rate),
                      QString::fromLatin1(c.down))
                << c.from << " rate " << rate;
        }
    }
}

TEST(qvsr, mb2hex) {
    const QByteArray mtc = QByteArray::fromHex("F07F7F0601F7");
    // Each byte becomes two upper-case hex digits and a blank, the last byte included; the count
    // caps how many bytes are shown.
    EXPECT_EQ(qvsr::mb2hex(mtc, 6), QStringLiteral("F0 7F 7F 06 01 F7 "));
    EXPECT_EQ(qvsr::mb2hex(mtc, 2), QStringLiteral("F0 7F "));
    EXPECT_EQ(qvsr::mb2hex(mtc, 0), QString());
    // A zero or negative count gives empty text.
    EXPECT_EQ(qvsr::mb2hex(mtc, -3), QString());
    EXPECT_EQ(qvsr::mb2hex(QByteArray(1, '\x0a'), 1), QStringLiteral("0A "));
    // A count beyond the buffer stops at its end instead of reading past it.
    EXPECT_EQ(qvsr::mb2hex(QByteArray::fromHex("00FF"), 1000), QStringLiteral("00 FF "));
    EXPECT_EQ(qvsr::mb2hex(QByteArray(), 5), QString());
}

TEST(qvsr, cmd2caption) {
    const struct {
        std::int32_t cmd;
        const char* caption;
    } cases[] = {
        {1, "[]"},      {2, "||"},      {3, ">"},     {4, "<"},      {5, ">>"},    {6, "<<"},
        {11, "Goto"},   {18, "On"},     {19, "Off"},  {20, "Rhs"},   {21, "Auto"}, {22, "Man"},
        {23, "Rvw"},    {128, "-"},     {129, "+"},   {130, "||<"},  {131, "|<"},  {132, ">|"},
        {133, "M. In"}, {134, "M.Out"}, {135, ">||"}, {136, "Loop"}, {137, "10>"}, {138, "<10"},
        {142, "^"},     {143, "v"},     {0, "???"},   {7, "???"},    {200, "???"}, {-1, "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvsr::cmd2caption(c.cmd), QString::fromLatin1(c.caption)) << c.cmd;
}

TEST(qvsr, splitlineWrapsByPixelWidth) {
    // Every width below is measured with this same metrics object, so the cases hold whatever font
    // the system actually uses.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics g(font);

    // A text that fits is returned whole and left as it was.
    QString s = QStringLiteral("short text");
    EXPECT_EQ(qvsr::splitline(g, s, g.horizontalAdvance(s)), QStringLiteral("short text"));
    EXPECT_EQ(s, QStringLiteral("short text"));

    // A single word wider than the width: nothing fits, the text stays whole.
    s = QStringLiteral("Unbreakableword and more");
    EXPECT_EQ(qvsr::splitline(g, s, g.horizontalAdvance(QStringLiteral("Unbr"))), QString());
    EXPECT_EQ(s, QStringLiteral("Unbreakableword and more"));

    // The words that fit, each with its blank; the rest stays.
    s = QStringLiteral("one two three four");
    // The width reaches partway into three, so only one and two fit.
    const int w = g.horizontalAdvance(QStringLiteral("one two th"));
    EXPECT_EQ(qvsr::splitline(g, s, w), QStringLiteral("one two "));
    EXPECT_EQ(s, QStringLiteral("three four"));

    // A last word without a blank after it never splits off on its own.
    s = QStringLiteral("one twothreefour");
    // twothreefour has no blank after it, so it stays with the rest even though twothree alone
    // would fit.
    EXPECT_EQ(qvsr::splitline(g, s, g.horizontalAdvance(QStringLiteral("one twothree"))),
              QStringLiteral("one "));
    EXPECT_EQ(s, QStringLiteral("twothreefour"));

    // Zero and negative widths never loop and never split.
    s = QStringLiteral("a b c");
    EXPECT_EQ(qvsr::splitline(g, s, 0), QString());
    EXPECT_EQ(qvsr::splitline(g, s, -10), QString());
    EXPECT_EQ(s, QStringLiteral("a b c"));
}

TEST(qvsr, openpdffileOpensOnlyAnExistingChoice) {
    tempappfolder folder;
    QString asktitle, askfolder;
    QList<toolkit::filetype> asktypes;
    QString answer;
    QStringList launched;
    // The dialog seam records what was asked and replies with answer.
    toolkit::testseams().getopenfile = [&](const QString& title, const QString& dir,
                                           const QList<toolkit::filetype>& types) {
        asktitle = title;
        askfolder = dir;
        asktypes = types;
        return answer;
    };
    // The launch seam records paths instead of opening them.
    toolkit::testseams().launch = [&](const QString& path, bool activate) {
        EXPECT_TRUE(activate);
        launched << path;
        return true;
    };

    const QString manual = folder.file(QStringLiteral("manual.pdf"));
    writefile(manual, "%PDF-1.4\n");
    // Cancel, a name with no file behind it, and an existing file: only the last one is launched.
    for (const QString& a : {QString(), folder.file(QStringLiteral("missing.pdf")), manual}) {
        answer = a;
        qvsr::openpdffile();
    }
    EXPECT_EQ(asktitle, QStringLiteral("Select a pdf file"));
    // The dialog opens in the test's folder.
    EXPECT_EQ(askfolder, folder.path());
    ASSERT_EQ(asktypes.size(), 1);
    EXPECT_EQ(asktypes[0].name, QStringLiteral("PDFfile"));
    EXPECT_EQ(asktypes[0].mactype, QStringLiteral("PDF "));
    EXPECT_EQ(asktypes[0].extensions, QStringList{QStringLiteral("pdf")});
    // filtertext joins the type's name and its extensions into the dialog's filter text.
    EXPECT_EQ(toolkit::filtertext(asktypes), QStringLiteral("PDFfile (*.pdf)"));
    EXPECT_EQ(launched, QStringList{manual});
}

} // namespace
