/*
 * Tests the cue importers: readsrt turns subtitle text of number lines, time lines and text lines
 * into cuedata records, and readtext makes one record from each kept line of plain text. Each test
 * feeds bytes through a QBuffer, a file or a trickle device, then compares the records field by
 * field with expected values; thou2frm and splitsrt are also checked on their own. The
 * expectations fix line-end handling, decoding by encoding number, the cue bounds, and that
 * malformed, random or huge input still yields a result.
 */
#include "cuelist/cueimport.h"
#include "trickle.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// What a cue must hold; texts in UTF-8.
struct want {
    // Cue number as it appears on its number line; empty in the expected records for plain text.
    const char* qnum;
    // In time as hours, minutes, seconds and frames, for example "00:00:01:00"; empty when no time
    // line was read for the cue.
    const char* qin;
    const char* qout;
    const char* line1;
    const char* line2;
    // Frame counts of the in and out times; the examples show 25 frames per second, so
    // 00:00:03,500 gives 3 × 25 + 12 = 87.
    std::int32_t in, out;
};

// Compares every field of every cue and expects qchar empty each time; the ASSERT on the size only
// leaves this helper, so the calling test goes on after a count mismatch.
void expectcues(const QList<cuedata>& got, const std::vector<want>& wanted, const char* name) {
    ASSERT_EQ(got.size(), static_cast<qsizetype>(wanted.size())) << name;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const cuedata& c = got[static_cast<qsizetype>(k)];
        const want& w = wanted[k];
        EXPECT_EQ(c.qnum, QString::fromUtf8(w.qnum)) << name << " cue " << k;
        EXPECT_EQ(c.qin, QString::fromUtf8(w.qin)) << name << " cue " << k;
        EXPECT_EQ(c.qout, QString::fromUtf8(w.qout)) << name << " cue " << k;
        EXPECT_EQ(c.qline1, QString::fromUtf8(w.line1)) << name << " cue " << k;
        EXPECT_EQ(c.qline2, QString::fromUtf8(w.line2)) << name << " cue " << k;
        EXPECT_EQ(c.infrms, w.in) << name << " cue " << k;
        EXPECT_EQ(c.outfrms, w.out) << name << " cue " << k;
        EXPECT_TRUE(c.qchar.isEmpty()) << name << " cue " << k;
    }
}

// Wraps the bytes in a read-only QBuffer; the default encoding 0 decodes as UTF-8, as the
// multi-byte case in srtEncodings shows.
QList<cuedata> srt(const QByteArray& bytes, std::int32_t encoding = 0) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return cueimport::readsrt(b, encoding);
}

// Same wrapping for readtext, which takes no encoding argument.
QList<cuedata> text(const QByteArray& bytes) {
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return cueimport::readtext(b);
}

constexpr char example[] = "1\n00:00:01,000 --> 00:00:03,500\nHello\nWorld\n";
// 1,000 ms gives 25 frames and 3,500 ms gives 75 + 12 = 87, the 12 being 500 × 25 / 1000.
const want examplecue = {"1", "00:00:01:00", "00:00:03:12", "Hello", "World", 25, 87};

// Milliseconds become frames by ms × 25 / 1000 with the fraction dropped, two digits wide: 039
// gives 0.975 and so "00", 040 gives "01", 999 gives "24". Text that does not parse whole gives
// "00", and a negative value truncates toward zero.
TEST(cueimport, thou2frmRoundsDown) {
    const struct {
        const char* ms;
        const char* frames;
    } cases[] = {
        {"000", "00"},   {"039", "00"},  {"040", "01"}, {"500", "12"},
        {"999", "24"},   {"", "00"},     {"abc", "00"}, {"1.5", "00"},
        {"-999", "-24"}, {"1000", "25"}, {"5x", "00"},  {"99999999999999", "2147483"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cueimport::thou2frm(QString::fromLatin1(c.ms)), QString::fromLatin1(c.frames))
            << c.ms;
}

// splitsrt returns the in time and leaves the out time in its argument, reading fixed columns
// after trimming; lines of the wrong shape give the fragments listed here rather than an error.
TEST(cueimport, splitsrtByCommaAndFixedColumns) {
    const struct {
        const char* line;
        const char* in;
        const char* out;
    } cases[] = {
        {"00:00:01,000 --> 00:00:03,500", "00:00:01:00", "00:00:03:12"},
        {"  10:20:30,999 --> 11:21:31,040\t", "10:20:30:24", "11:21:31:01"},
        // No comma: nothing is left of it, and the "milliseconds" are the first three.
        {"12:30 sharp", ":00", ":00"},
        {"00:00:01 --> 00:00:02", ":00", "0:02:00"},
        {"00:00:01,", "00:00:01:00", ":00"},
        {"", ":00", ":00"},
        {"00:00:01,000-->00:00:03,500", "00:00:01:00", ":00:03,5:12"},
    };
    // s is modified by the call, so it is built fresh for each case before being compared.
    for (const auto& c : cases) {
        QString s = QString::fromLatin1(c.line);
        EXPECT_EQ(cueimport::splitsrt(s), QString::fromLatin1(c.in)) << c.line;
        EXPECT_EQ(s, QString::fromLatin1(c.out)) << c.line;
    }
}

// Each case is a whole file; a cue starts at a number line, takes the time line after it, and
// keeps its first and last text lines.
TEST(cueimport, srtLineRules) {
    const struct {
        const char* name;
        const char* bytes;
        std::vector<want> cues;
    } cases[] = {
        {"example", example, {examplecue}},
        {"three text lines keep the first and the last",
         "1\n00:00:01,000 --> 00:00:03,500\none\ntwo\nthree\n",
         {{"1", "00:00:01:00", "00:00:03:12", "one", "three", 25, 87}}},
        {"one text line, then none",
         "1\n00:00:01,000 --> 00:00:02,000\nonly\n\n2\n00:00:03,000 --> 00:00:04,000\n",
         {{"1", "00:00:01:00", "00:00:02:00", "only", "", 25, 50},
          {"2", "00:00:03:00", "00:00:04:00", "", "", 75, 100}}},
        {"lines before the first number line are ignored",
         "Title\n00:00:00,000 --> 00:00:09,000\nfoo\n\n7\n00:00:01,000 --> 00:00:03,500\nx\n",
         {{"7", "00:00:01:00", "00:00:03:12", "x", "", 25, 87}}},
        {"a year as text starts a cue",
         "1\n00:00:01,000 --> 00:00:02,000\nIn\n1984\nwe met\n",
         {{"1", "00:00:01:00", "00:00:02:00", "In", "", 25, 50},
          {"1984", "", "", "we met", "", 0, 0}}},
        {"a clock time overwrites the times",
         "1\n00:00:01,000 --> 00:00:02,000\nAt\n12:30 sharp\n",
         {{"1", ":00", ":00", "At", "", 0, 0}}},
        {"a five-digit number is text of the cue before",
         "9999\n00:00:01,000 --> 00:00:02,000\nA\n\n10000\n00:00:03,000 --> 00:00:04,000\nB\n",
         {{"9999", "00:00:03:00", "00:00:04:00", "A", "B", 75, 100}}},
        {"a one-digit hour is text",
         "1\n0:00:01,000 --> 0:00:02,000\nA\n",
         {{"1", "", "", "0:00:01,000 --> 0:00:02,000", "A", 0, 0}}},
        {"blank lines and white space",
         "\n \t\n  1 \n\t\n 00:00:01,000 --> 00:00:03,500 \n   \n  Hello\t\n\n World \n",
         {examplecue}},
        {"milliseconds round down",
         "1\n00:00:01,999 --> 00:00:02,039\n",
         {{"1", "00:00:01:24", "00:00:02:00", "", "", 49, 50}}},
        {"no terminator on the last line",
         "1\n00:00:01,000 --> 00:00:03,500\nHello\nWorld",
         {examplecue}},
        {"CR line ends", "1\r00:00:01,000 --> 00:00:03,500\rHello\rWorld\r", {examplecue}},
        {"CR LF line ends",
         "1\r\n00:00:01,000 --> 00:00:03,500\r\nHello\r\nWorld\r\n",
         {examplecue}},
        {"mixed line ends", "1\r\n00:00:01,000 --> 00:00:03,500\rHello\n\r\nWorld", {examplecue}},
        {"empty", "", {}},
        {"nothing but text", "Hello\nWorld\n", {}},
    };
    // Each case is named in its failure output, so a broken rule is easy to spot.
    for (const auto& c : cases)
        expectcues(srt(QByteArray(c.bytes)), c.cues, c.name);
}

// The number and time line rules count characters: one outside the Basic Multilingual Plane
// (two units of the text's storage) counts once.
TEST(cueimport, srtRulesCountCharacters) {
    // "1" and two faces: three characters, a number line.
    QList<cuedata> got = srt("1\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n"
                             "00:00:01,000 --> 00:00:02,000\nText\n");
    // A four-unit tail after "1" would break the number rule if storage units were counted instead
    // of characters.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].qnum, QString::fromUtf8("1\xF0\x9F\x98\x80\xF0\x9F\x98\x80"));
    EXPECT_EQ(got[0].infrms, 25);
    EXPECT_EQ(got[0].qline1, QStringLiteral("Text"));
    // Its first colon is the third character: a time line, not the cue's text.
    got = srt("1\n1\xF0\x9F\x98\x80:00:01,000 --> 00:00:02,000\nText\n");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].qline1, QStringLiteral("Text"));
    EXPECT_FALSE(got[0].qout.isEmpty());
}

TEST(cueimport, srtFixture) {
    // PARLENT_TEST_DATA is the data directory given at build time; the fixture holds UTF-8 text
    // with accents and an inline tag.
    QFile f(QStringLiteral(PARLENT_TEST_DATA "/sample.srt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    expectcues(
        cueimport::readsrt(f, 0),
        {{"1", "00:00:02:12", "00:00:05:03", "Bonsoir, mesdames et messieurs.", "", 62, 128},
         {"2", "00:00:05:10", "00:00:08:00", "Ce soir, un spectacle", "en deux actes.", 135, 200},
         {"3", "00:01:10:01", "00:01:12:24", "<i>Entracte</i>", "", 1751, 1824},
         {"4", "01:02:03:24", "01:02:05:00", "Fin — à bientôt !", "", 93099, 93125}},
        "sample.srt");
}

// The first loop confirms that Qt can build these decoders, since the byte cases below would mean
// nothing without them.
TEST(cueimport, srtEncodings) {
    for (const char* name : {"macintosh", "x-mac-centraleurroman", "windows-1252"})
        EXPECT_TRUE(QStringDecoder(name).isValid()) << name;

    // Encodings 1 to 3 read single bytes through 8-bit tables, 0 reads UTF-8, and both -1 and 4
    // also decode the same bytes as UTF-8.
    const struct {
        std::int32_t encoding;
        const char* bytes;
        const char* line;
    } cases[] = {
        {1, "\x8a\xdb\x80", "ä€Ä"}, {2, "\x88\x8a\x80", "ąäÄ"},
        {3, "\x80\xe9\x9f", "€éŸ"}, {0, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "é€😀"},
        {-1, "\xc3\xa9", "é"},      {4, "\xc3\xa9", "é"},
    };
    for (const auto& c : cases) {
        const QList<cuedata> got =
            srt(QByteArray("1\n00:00:01,000 --> 00:00:02,000\n") + c.bytes + "\n", c.encoding);
        ASSERT_EQ(got.size(), 1) << c.encoding;
        EXPECT_EQ(got[0].qline1, QString::fromUtf8(c.line)) << c.encoding;
    }
}

// With two marks under UTF-8 only the first is dropped; the second stays in front of "1", the
// first cue is lost, and the result starts at cue "2".
TEST(cueimport, srtByteOrderMark) {
    // UTF-8 drops one leading mark; the 8-bit encodings read its three bytes as letters, so the
    // first number line is not one and its cue is lost.
    const QByteArray twocues = QByteArray(example) + "\n2\n00:00:04,000 --> 00:00:05,000\nNext\n";
    const struct {
        std::int32_t encoding;
        const char* prefix;
        const char* firstqnum;
    } cases[] = {
        {0, "\xef\xbb\xbf", "1"}, {-1, "\xef\xbb\xbf", "1"}, {0, "\xef\xbb\xbf\xef\xbb\xbf", "2"},
        {1, "\xef\xbb\xbf", "2"}, {2, "\xef\xbb\xbf", "2"},  {3, "\xef\xbb\xbf", "2"},
    };
    for (const auto& c : cases) {
        // The prefix goes in front of both cues, so only the first number line can be spoiled by
        // it.
        const QList<cuedata> got = srt(c.prefix + twocues, c.encoding);
        ASSERT_FALSE(got.isEmpty()) << c.encoding;
        EXPECT_EQ(got[0].qnum, QString::fromLatin1(c.firstqnum)) << c.encoding;
    }
}

// Invalid sequences become U+FFFD one by one, and parsing goes on to the next cue with its times
// intact.
TEST(cueimport, srtInvalidUtf8NeverStopsTheImport) {
    const QList<cuedata> got = srt("1\n00:00:01,000 --> 00:00:02,000\nA\xff\xfe"
                                   "B\xc3\n\xe2\x82\n\n2\n"
                                   "00:00:03,000 --> 00:00:04,000\nC\xed\xa0\x80\n\xf0\x9f");
    ASSERT_EQ(got.size(), 2);
    const QString bad(QChar::ReplacementCharacter);
    EXPECT_EQ(got[0].qline1, QStringLiteral("A") + bad + bad + QStringLiteral("B") + bad);
    EXPECT_TRUE(got[0].qline2.startsWith(bad));
    EXPECT_EQ(got[1].qnum, QStringLiteral("2"));
    EXPECT_EQ(got[1].infrms, 75);
    EXPECT_TRUE(got[1].qline1.startsWith(QStringLiteral("C")));
    // An incomplete sequence at the very end of the file is replaced, not dropped.
    EXPECT_FALSE(got[1].qline2.isEmpty());
    // Every character of the tail is a replacement, so nothing of the broken bytes comes through
    // as text.
    EXPECT_EQ(got[1].qline2.count(QChar::ReplacementCharacter), got[1].qline2.size());
}

TEST(cueimport, chunkEndsChangeNothing) {
    // Multi-byte characters, broken sequences, a mark and CR LF pairs, read a few bytes at a
    // time: whatever the chunk ends, the lines come out as from one read.
    const QByteArray bytes("\xef\xbb\xbf"
                           "1\r\n00:00:01,000 --> 00:00:03,500\r\n\xc3\xa9t\xc3\xa9 "
                           "\xe2\x82\xac\xf0\x9f\x98\x80\r\n\xe2\x82\r\n\n2\r\xe2\r"
                           "00:00:04,000 --> 00:00:05,000\r\nx\xf0\x9f\x98\n\xed\xa0\x80y\r\n"
                           "\xcc\xcf\n\xc3\xc3\xc3\r\n3\n");
    // The whole-buffer read is the reference that each chunked read must match.
    const QList<cuedata> whole = srt(bytes);
    ASSERT_EQ(whole.size(), 3);
    EXPECT_EQ(whole[0].qline1, QString::fromUtf8("été €😀"));
    EXPECT_TRUE(whole[0].qline2.startsWith(QChar::ReplacementCharacter));
    EXPECT_EQ(whole[1].infrms, 100);
    // step runs from 1 to 8 bytes, so the chunk ends fall inside every multi-byte sequence, mark
    // and CR LF pair in the input.
    for (qint64 step = 1; step <= 8; ++step) {
        trickle t(bytes, step);
        const QList<cuedata> got = cueimport::readsrt(t, 0);
        ASSERT_EQ(got.size(), whole.size()) << step;
        for (qsizetype k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].qnum, whole[k].qnum) << step;
            EXPECT_EQ(got[k].qline1, whole[k].qline1) << step;
            EXPECT_EQ(got[k].qline2, whole[k].qline2) << step;
            EXPECT_EQ(got[k].infrms, whole[k].infrms) << step;
        }
    }
}

TEST(cueimport, longRunWithoutAscii) {
    // Text without a single ASCII byte for longer than a read: two- and three-byte characters,
    // so that the reads end inside them.
    QByteArray run;
    QString expected;
    // 60000 repeats of five bytes make 300000 bytes with no ASCII byte, longer than one read.
    for (int k = 0; k < 60000; ++k) {
        run += "\xc3\xa9\xe2\x82\xac";
        expected += QString::fromUtf8("é€");
    }
    const QByteArray bytes = "1\n00:00:01,000 --> 00:00:02,000\n" + run + "\n" + run;
    // A step of 1 MiB takes the whole run in one read; a step of 7 does not divide 5, so the reads
    // end at every offset inside the characters.
    for (qint64 step : {qint64(1) << 20, qint64(7)}) {
        trickle t(bytes, step);
        const QList<cuedata> got = cueimport::readsrt(t, 0);
        ASSERT_EQ(got.size(), 1) << step;
        EXPECT_EQ(got[0].qline1, expected) << step;
        EXPECT_EQ(got[0].qline2, expected) << step;
    }
}

// Builds count cues numbered from 1 with CR LF ends, each timed 25 to 50 frames with text "line
// k".
QByteArray srtcues(int count) {
    QByteArray out;
    for (int k = 1; k <= count; ++k) {
        out += QByteArray::number(k) + "\r\n00:00:01,000 --> 00:00:02,000\r\nline " +
               QByteArray::number(k) + "\r\n\r\n";
    }
    return out;
}

// Cue 2002 is kept only as its number with no times or text, so reading stops right after that
// line.
TEST(cueimport, srtStopsAfter2002Cues) {
    // Beyond the bound lies a long tail that must not be read.
    const QByteArray bytes = srtcues(3000) + QByteArray(4 << 20, 'x');
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    const QList<cuedata> got = cueimport::readsrt(b, 0);
    ASSERT_EQ(got.size(), 2002);
    EXPECT_EQ(got[2000].qnum, QStringLiteral("2001"));
    EXPECT_EQ(got[2000].qline1, QStringLiteral("line 2001"));
    EXPECT_EQ(got[2000].outfrms, 50);
    expectcues({got[2001]}, {{"2002", "", "", "", "", 0, 0}}, "the last cue");
    EXPECT_LT(b.pos(), 1 << 20);
}

// The kept lines all have at least six characters and the dropped ones fewer, white space
// included: "12345" and "  abc" go, six spaces stay. CR, LF and CR LF all end a line.
TEST(cueimport, plainTextLines) {
    const QList<cuedata> got = text("12345\n123456\n      \n  abc\nabcde\r\n\n"
                                    "\x80uro!!\r\n\tTab 1\rlast line");
    const char* lines[] = {"123456", "      ", "€uro!!", "\tTab 1", "last line"};
    ASSERT_EQ(got.size(), static_cast<qsizetype>(std::size(lines)));
    for (qsizetype k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].qline1, QString::fromUtf8(lines[k]));
        EXPECT_TRUE(got[k].qnum.isEmpty() && got[k].qin.isEmpty() && got[k].qout.isEmpty() &&
                    got[k].qline2.isEmpty() && got[k].qchar.isEmpty());
        EXPECT_EQ(got[k].infrms, 0);
        EXPECT_EQ(got[k].outfrms, 0);
    }
    // Windows-1252 also for bytes that would be UTF-8.
    EXPECT_EQ(text("caf\xc3\xa9!!")[0].qline1, QString::fromUtf8("cafÃ©!!"));
}

TEST(cueimport, plainTextStopsAfter2001Cues) {
    QByteArray bytes;
    for (int k = 0; k < 3000; ++k)
        bytes += "line " + QByteArray::number(k) + "\n";
    const QList<cuedata> got = text(bytes);
    ASSERT_EQ(got.size(), 2001);
    EXPECT_EQ(got.back().qline1, QStringLiteral("line 2000"));
}

// A fixed seed keeps the noise the same on every run; encoding 9 lies outside the cases in
// srtEncodings and must still return.
TEST(cueimport, badInputNeverFails) {
    std::mt19937 rng(7);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    for (char& c : noise)
        c = static_cast<char>(rng());
    for (std::int32_t encoding : {0, 1, 2, 3, 9}) {
        EXPECT_LE(srt(noise, encoding).size(), 2002);
        EXPECT_TRUE(srt(QByteArray(), encoding).isEmpty());
    }
    EXPECT_LE(text(noise).size(), 2001);
    EXPECT_TRUE(text(QByteArray()).isEmpty());

    // The array is sized with sizeof minus one so that the embedded NUL bytes, though not the
    // terminator, are part of the input.
    constexpr char nulbytes[] = "1\n00:00:01,000 --> 00:00:02,000\nA\0B\n\0\0\0\0\0\0\n";
    const QByteArray nul(nulbytes, sizeof nulbytes - 1);
    const QList<cuedata> got = srt(nul);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].qline1, QString::fromUtf8("A\0B", 3));
    EXPECT_EQ(got[0].qline2, QString(6, QChar(0)));
    // readtext keeps two lines: the time line and the six NULs, which count as six characters; "1"
    // and "A\0B" are too short.
    EXPECT_EQ(text(nul).size(), 2);

    // A device that was never opened reads as an empty file.
    QBuffer closed;
    EXPECT_TRUE(cueimport::readsrt(closed, 0).isEmpty());
    EXPECT_TRUE(cueimport::readtext(closed).isEmpty());
}

// A 50 MiB line written to a temporary file, to check that neither importer cuts or loses a very
// long line.
TEST(cueimport, oneHugeLine) {
    constexpr qsizetype block = 1 << 20;
    constexpr qsizetype size = 50 * block;
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("huge.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("1\n00:00:01,000 --> 00:00:02,000\n");
    const QByteArray a(block, 'a');
    for (qsizetype k = 0; k < size; k += block)
        f.write(a);
    // The write leaves the position at the end, so the file has to be rewound before each read.
    ASSERT_TRUE(f.seek(0));
    const QList<cuedata> cues = cueimport::readsrt(f, 0);
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues[0].qline1.size(), size);
    ASSERT_TRUE(f.seek(0));
    const QList<cuedata> lines = cueimport::readtext(f);
    // For plain text "1" is dropped as too short, leaving the time line and the huge line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].qline1.size(), size);
}

} // namespace
