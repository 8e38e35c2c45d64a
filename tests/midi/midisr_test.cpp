/*
 * Drives the midisr module through its entry points and checks, through a recording host, every
 * timecode, log line, frames label and outgoing message it produces. The fixture resets the
 * module's process-wide state and attaches the recorder before each test, then detaches it
 * afterwards, so tests may read and set the module's globals directly. Incoming packets go through
 * parsemidimb3. It logs channel and realtime messages, assembles MTC quarter frames, and
 * reassembles system-exclusive messages across packets into a bounded buffer that parsesysx then
 * reads. Outgoing transport, locate and configuration messages are checked byte for byte.
 */
#include "midi/midisr.h"
#include "testutil.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Readable failure output for texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The log line of a whole system-exclusive message.
QString hexline(const QByteArray& mb) {
    // toHex with a separator gives "f0 7e", which is then upper-cased to "F0 7E". The trailing
    // space matches the module's lines, which end every byte with one, so bytes F0 7E give
    // "parsesysx: F0 7E ".
    return QStringLiteral("parsesysx: ") + QString::fromLatin1(mb.toHex(' ').toUpper()) +
           QLatin1Char(' ');
}

QByteArray repeated(int value, int count) {
    // The cast keeps the bit pattern, so a value such as 0xF7 fills the array with real F7 status
    // bytes.
    return QByteArray(count, static_cast<char>(value));
}

// Records everything the module hands to the program.
struct recorder : midisr::host {
    // One "hh:mm:ss:ff" text per reported time, in call order.
    QStringList positions;
    // Every line the module writes; the module itself decides whether to write by asking
    // loginvisible.
    QStringList lines;
    QStringList mtc;
    QList<QByteArray> sent;
    // Answer to loginvisible; setting it false checks that the module then writes no lines at all.
    bool logon = true;
    // Answer to portsshown; the module sends the frames label only while this is true.
    bool shown = true;

    void updpoz(const QString& tc) override { positions << tc; }
    bool loginvisible() override { return logon; }
    void login(const QString& line) override { lines << line; }
    bool portsshown() override { return shown; }
    void setmtcstr(const QString& frames) override { mtc << frames; }
    void outlong(const QByteArray& message) override { sent << message; }

    // Empties what was recorded but keeps logon and shown as the test set them.
    void clear() {
        positions.clear();
        lines.clear();
        mtc.clear();
        sent.clear();
    }
};

class midisrtest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset first, then init: init gives the buffer its starting size, and a reset after it
        // would empty the buffer again.
        midisr::resetstate();
        midisr::init();
        midisr::sethost(&rec);
    }
    // The module's state lives for the process: a later test must not find ours.
    void TearDown() override {
        // The module keeps the host pointer across tests, so it is cleared here and nothing
        // reaches this fixture's recorder once the test is over.
        midisr::sethost(nullptr);
        midisr::resetstate();
    }

    // Each element is handed over as its own packet, so a message split over several elements
    // exercises reassembly.
    static void feed(std::initializer_list<QByteArray> packets) {
        for (const QByteArray& p : packets)
            midisr::parsemidimb3(p);
    }

    // The packets as the first input after start-up, with the log empty before them.
    void replay(const QList<QByteArray>& packets) {
        // Fresh state and buffer, then the recorder is emptied, so only lines caused by these
        // packets remain; the host stays attached.
        midisr::resetstate();
        midisr::init();
        rec.clear();
        for (const QByteArray& p : packets)
            midisr::parsemidimb3(p);
    }

    // The eight quarter frames of one time, pieces 0 to 7; rate bits go into the hours.
    static QList<QByteArray> quarterframes(int h, int m, int s, int f, int rate = 0x20) {
        // Register order across the pieces: frames, seconds, minutes, then hours with the rate
        // bits above the five hour bits.
        const int values[] = {f, s, m, h | rate};
        QList<QByteArray> out;
        for (int piece = 0; piece < 8; ++piece) {
            const int v = values[piece / 2];
            // Even pieces carry the low nibble and odd pieces the high one. For 01:00:00:00 at
            // rate 0x20 the hours byte is 0x21, so piece 6 is F1 61 and piece 7 is F1 72.
            const int nibble = piece % 2 ? v >> 4 : v & 0x0F;
            out << bytes({0xF1, piece << 4 | nibble});
        }
        return out;
    }

    recorder rec;
};

// Hours byte 0x21 is hour 1 with rate bits 0x20, so this message reports "01:02:03:04".
const QByteArray fullframe = bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7});

TEST_F(midisrtest, channelAndRealtimeMessagesWriteOneLine) {
    // The line is the message name followed by all packet bytes, so a second message in the same
    // packet is logged as part of the first. Statuses 90, F2, F3 and F6 write nothing.
    const struct {
        QByteArray packet;
        const char* line; // nullptr: no line
    } cases[] = {
        {bytes({0x90, 0x3C, 0x40}), nullptr},
        {bytes({0x90, 0x3C, 0x40, 0xB0, 0x07, 0x64}), nullptr}, // only byte 0 decides
        {bytes({0x80, 0x3C, 0x40}), "note off: 80 3C 40 "},
        {bytes({0xF8}), "realtime: F8 "},
        {bytes({0xFF, 0x01}), "realtime: FF 01 "},
        {bytes({0xA1, 0x3C, 0x10}), "poly key pressure: A1 3C 10 "},
        {bytes({0xB0, 0x07, 0x64, 0x90, 0x3C, 0x40}), "control change: B0 07 64 90 3C 40 "},
        {bytes({0xC2, 0x05}), "program change: C2 05 "},
        {bytes({0xDF, 0x40}), "Channel Pressure: DF 40 "},
        {bytes({0xE0, 0x00, 0x40}), "Pitch Wheel: E0 00 40 "},
        {bytes({0xF2, 0x01, 0x02}), nullptr},
        {bytes({0xF3, 0x01}), nullptr},
        {bytes({0xF6}), nullptr},
    };
    // Each packet goes in alone with the recorder emptied first, so any line belongs to exactly
    // that packet.
    for (const auto& c : cases) {
        rec.clear();
        midisr::parsemidimb3(c.packet);
        const QStringList expected =
            c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{};
        EXPECT_EQ(rec.lines, expected) << c.packet.toHex(' ').constData();
        // No channel or realtime message moves the position.
        EXPECT_TRUE(rec.positions.isEmpty());
    }
}

TEST_F(midisrtest, noLineWhileTheLogIsOffButPositionsStillCome) {
    rec.logon = false;
    // Each of these would log a line with the log on; the full frame still reports its position.
    feed({bytes({0xB0, 0x07, 0x64}), bytes({0xF8}), fullframe});
    EXPECT_TRUE(rec.lines.isEmpty());
    EXPECT_EQ(rec.positions, QStringList{"01:02:03:04"});
}

TEST_F(midisrtest, eightQuarterFramesReportOnceOnTheLastPiece) {
    // Both answers of portsshown. resetstate clears the registers between runs while the host
    // stays attached.
    for (const bool shown : {true, false}) {
        midisr::resetstate();
        rec.clear();
        rec.shown = shown;
        const QList<QByteArray> pieces = quarterframes(1, 0, 0, 0);
        // The first seven pieces only store their nibbles.
        for (int i = 0; i < 7; ++i)
            midisr::parsemidimb3(pieces[i]);
        EXPECT_TRUE(rec.positions.isEmpty());
        EXPECT_TRUE(rec.mtc.isEmpty());
        midisr::parsemidimb3(pieces[7]);
        EXPECT_EQ(pieces[7], bytes({0xF1, 0x72}));
        // The register holds the hours without the rate bits, so 0x21 gives 1.
        EXPECT_EQ(midisr::qfh, 1);
        EXPECT_EQ(rec.positions, QStringList{"01:00:00:00"});
        // The frames label only follows while the ports window is shown.
        EXPECT_EQ(rec.mtc, shown ? QStringList{":00"} : QStringList{});
        EXPECT_TRUE(rec.lines.isEmpty());
    }
}

// Rate bits are dropped from the hours: 0x60 | 23 is 0x77, yet "23" is reported. Likewise 31
// (0x1F, every bit below the rate) reads back whole.
TEST_F(midisrtest, quarterFramesFollowARunningCode) {
    const struct {
        int h, m, s, f, rate;
        const char* position;
    } cases[] = {
        {10, 20, 30, 24, 0x20, "10:20:30:24"},
        {23, 59, 59, 24, 0x60, "23:59:59:24"}, // rate bits dropped
        {0, 0, 0, 0, 0x00, "00:00:00:00"},
        {31, 0, 0, 0, 0x00, "31:00:00:00"},
    };
    for (const auto& c : cases) {
        rec.clear();
        for (const QByteArray& p : quarterframes(c.h, c.m, c.s, c.f, c.rate))
            midisr::parsemidimb3(p);
        EXPECT_EQ(rec.positions, QStringList{c.position});
        // The frames label is the last three characters of the position, e.g. ":24" for
        // "10:20:30:24".
        EXPECT_EQ(rec.mtc, QStringList{QString::fromLatin1(c.position).right(3)});
    }
}

TEST_F(midisrtest, reversedQuarterFramesReportFromTheRegistersAsTheyStand) {
    QList<QByteArray> pieces = quarterframes(10, 20, 30, 24);
    std::reverse(pieces.begin(), pieces.end());
    for (const QByteArray& p : pieces)
        midisr::parsemidimb3(p);
    // Piece 7 came first, over registers still at zero; the rest only stored their nibbles.
    EXPECT_EQ(rec.positions, QStringList{"00:00:00:00"});
    EXPECT_EQ(midisr::qff, 24);
    EXPECT_EQ(midisr::qfs, 30);
    EXPECT_EQ(midisr::qfm, 20);
    EXPECT_EQ(midisr::qfh, 10);
    // With hours 10 and rate 0x20 the hours byte is 0x2A, whose high nibble 2 makes piece 7 F1 72
    // again. This time it reports from the now full registers.
    midisr::parsemidimb3(bytes({0xF1, 0x72}));
    EXPECT_EQ(rec.positions.last(), "10:20:30:24");
}

TEST_F(midisrtest, otherPiecesAndAFrameWithoutItsDataByteChangeNothing) {
    for (const QByteArray& p : quarterframes(10, 20, 30, 24))
        midisr::parsemidimb3(p);
    rec.clear();
    // Data bytes 0x80 and 0xFF ask for pieces 8 and 15, which lie outside 0 to 7, and a lone F1
    // has no data byte.
    feed({bytes({0xF1, 0x80}), bytes({0xF1, 0xFF}), bytes({0xF1})});
    EXPECT_TRUE(rec.positions.isEmpty());
    EXPECT_EQ(midisr::qff, 24);
    EXPECT_EQ(midisr::qfs, 30);
    EXPECT_EQ(midisr::qfm, 20);
    EXPECT_EQ(midisr::qfh, 10);
}

// Each byte is piece n with nibble F, so all four registers become 0xFF. The hours drop their rate
// bits to 31, and the other registers stay 255.
TEST_F(midisrtest, registerValuesPastNinetyNineGiveNonDigits) {
    for (const int d : {0x0F, 0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F, 0x7F})
        midisr::parseMTC(static_cast<std::uint8_t>(d));
    // 255 is 25 tens and 5 units; the tens character is code 48 + 25.
    EXPECT_EQ(rec.positions, QStringList{"31:I5:I5:I5"});
    // The label takes the frames part of the same text.
    EXPECT_EQ(rec.mtc, QStringList{":I5"});
}

TEST_F(midisrtest, fullFrames) {
    // The device byte 0x10 and the rate bits 0x60 do not stop a report. Minutes 0x7F (127) give
    // tens 12, the character '<', and units 7. A sub-ID of 02 instead of 01, a missing F7, or a
    // message cut after the hours byte is only logged.
    const struct {
        QByteArray packet;
        const char* position; // nullptr: only logged
    } cases[] = {
        {fullframe, "01:02:03:04"},
        {bytes({0xF0, 0x7F, 0x10, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7}), "01:02:03:04"},
        {bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x7F, 0x63, 0x63, 0x63, 0xF7}), "31:99:99:99"},
        {bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x7F, 0x00, 0x00, 0xF7}), "01:<7:00:00"},
        {bytes({0xF0, 0x7F, 0x7F, 0x02, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7}), nullptr},
        // Too short for a full frame: never read past the end.
        {bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04}), nullptr},
        {bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0xF7}), nullptr},
    };
    for (const auto& c : cases) {
        rec.clear();
        midisr::parsemidimb3(c.packet);
        const QStringList expected =
            c.position ? QStringList{QString::fromLatin1(c.position)} : QStringList{};
        EXPECT_EQ(rec.positions, expected) << c.packet.toHex(' ').constData();
        // Each case, including the short ones, logs its whole packet exactly once.
        EXPECT_EQ(rec.lines, QStringList{hexline(c.packet)});
        EXPECT_TRUE(rec.mtc.isEmpty());
    }
    EXPECT_EQ(midisr::qfh, 0); // a full frame leaves the quarter-frame registers alone
}

TEST_F(midisrtest, splitReplyIsReassembledAndLoggedOnce) {
    // A two-byte start is held: the buffer grows to the start size and nothing is logged until an
    // F7 arrives.
    midisr::parsemidimb3(bytes({0xF0, 0x7E}));
    EXPECT_EQ(midisr::sysxlen, 2);
    EXPECT_EQ(midisr::sysxmb.size(), midisr::sysxstartsize);
    EXPECT_TRUE(rec.lines.isEmpty());

    midisr::parsemidimb3(bytes({0x7F, 0x07, 0x00, 0xF7}));
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7E 7F 07 00 F7 "});
    // Six bytes are held: the two from the start and the four from this packet.
    EXPECT_EQ(midisr::sysxlen, 6);
    // Count 0: the decode changes nothing.
    EXPECT_EQ(midisr::sysxmb.left(6), bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}));

    // While idle, data-first bytes go behind what is held and an F7 parses all of it.
    rec.clear();
    midisr::parsemidimb3(bytes({0x01, 0x02, 0xF7}));
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7E 7F 07 00 F7 01 02 F7 "});
    // The 6 held bytes plus the 3 new ones.
    EXPECT_EQ(midisr::sysxlen, 9);
}

TEST_F(midisrtest, fullFrameOverThreePacketsEndedByAnF7Status) {
    // The three-byte start is held and the middle packet is appended. The lone F7 status then ends
    // the message, which is parsed once.
    feed({bytes({0xF0, 0x7F, 0x7F}), bytes({0x01, 0x01, 0x21, 0x02, 0x03, 0x04}), bytes({0xF7})});
    EXPECT_EQ(rec.positions, QStringList{"01:02:03:04"});
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7F 7F 01 01 21 02 03 04 F7 "});
}

TEST_F(midisrtest, startPacketOfFourBytesIsAWholeMessage) {
    // The two- and three-byte starts in the other tests are held, but this four-byte one is parsed
    // at once, without an F7.
    midisr::parsemidimb3(bytes({0xF0, 0x7E, 0x7F, 0x06}));
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7E 7F 06 "});
    // Not a reassembly: the buffer keeps its first size and nothing is held.
    EXPECT_EQ(midisr::sysxlen, 0);
    EXPECT_EQ(midisr::sysxmb.size(), midisr::sysxinitsize);
}

TEST_F(midisrtest, byteOneZeroWritesNothing) {
    // A zero byte 1 silences the log both for a whole message and for one reassembled from F0 00
    // and 01 F7.
    feed({bytes({0xF0, 0x00, 0x01, 0x02, 0xF7}), bytes({0xF0, 0x00}), bytes({0x01, 0xF7})});
    EXPECT_TRUE(rec.lines.isEmpty());
    // The last message stays held: F0 00 01 F7 is four bytes.
    EXPECT_EQ(midisr::sysxlen, 4);
}

// A reassembly that runs past the buffer keeps what fits and is parsed once, at its first F7;
// the bytes after that F7 start afresh. Messages that fit are parsed at every F7 over all that
// is held, as ever.
TEST_F(midisrtest, reassemblyPastTheBufferEnd) {
    const QByteArray start = bytes({0xF0, 0x41, 0x01});
    // The start plus the filler exactly fills the start-size buffer, and this is what the
    // overflowed cases keep.
    const QByteArray held = start + repeated(0x11, midisr::sysxstartsize - 3);
    // Also exactly the buffer size, but it ends in F7, so it completes without overflow.
    const QByteArray exact = start + repeated(0x11, midisr::sysxstartsize - 4) + bytes({0xF7});
    // Enough bytes to run any held start past the buffer end.
    const QByteArray past = repeated(0x11, 100);
    const QByteArray f7 = bytes({0xF7});
    // In the second case, 11 F7 ends the overflowed message, which is logged once. Then 22 F7
    // starts afresh and is logged, and 01 02 F7 and 03 F7 are appended, each F7 logging all the
    // held bytes, seven at the end. In the last case, the exact message logs at its F7 and the 01
    // behind it overflows and is dropped. The next F7 logs the held exact message again, and the
    // final F7 starts afresh.
    const struct {
        const char* what;
        QList<QByteArray> packets;
        QStringList lines;
        // The held count after the last packet.
        std::int32_t sysxlen;
    } cases[] = {
        {"F7 statuses", {start, past, f7, f7}, {hexline(held), "parsesysx: F7 "}, 1},
        {"data after an overflowed message",
         {start, past, bytes({0x11, 0xF7, 0x22, 0xF7}), bytes({0x01, 0x02, 0xF7}),
          bytes({0x03, 0xF7})},
         {hexline(held), "parsesysx: 22 F7 ", "parsesysx: 22 F7 01 02 F7 ",
          "parsesysx: 22 F7 01 02 F7 03 F7 "},
         7},
        {"a start after an overflowed message",
         {start, past, f7, bytes({0xF0, 0x7E}), bytes({0x7F, 0x07, 0x00, 0xF7})},
         {hexline(held), "parsesysx: F0 7E 7F 07 00 F7 "},
         6},
        // A message that fills the buffer exactly is held like any other; what comes behind it
        // overflows and ends it.
        {"a message that just fits", {start, exact.mid(3)}, {hexline(exact)},
         midisr::sysxstartsize},
        {"bytes behind a message that just fits",
         {start, exact.mid(3), bytes({0x01, 0xF7, 0xF7})},
         {hexline(exact), hexline(exact), "parsesysx: F7 "},
         1},
    };
    for (const auto& c : cases) {
        replay(c.packets);
        // The count first: a reassembly that went wrong makes a great many lines.
        EXPECT_EQ(rec.lines.size(), c.lines.size()) << c.what;
        // Joined into single strings so that a mismatch prints as one readable difference.
        if (rec.lines.size() == c.lines.size()) {
            EXPECT_EQ(rec.lines.join(QLatin1Char('\n')).toStdString(),
                      c.lines.join(QLatin1Char('\n')).toStdString())
                << c.what;
        }
        EXPECT_EQ(midisr::sysxlen, c.sysxlen) << c.what;
    }
}

// A flood of F7 behind a full buffer logs what was held once, and no line longer than the buffer.
TEST_F(midisrtest, aFloodBehindAFullBufferLogsTheHeldBytesOnce) {
    // One data byte, then a thousand F7 statuses behind the full buffer.
    const QByteArray flood = bytes({0x01}) + repeated(0xF7, 1000);
    // Before any start the held bytes are limited by the initial buffer; after a start they are
    // limited by the start size.
    const struct {
        const char* what;
        QList<QByteArray> packets;
        QByteArray held;
    } cases[] = {
        {"after a start", {bytes({0xF0, 0x41, 0x01}), repeated(0x11, 100), flood},
         bytes({0xF0, 0x41, 0x01}) + repeated(0x11, midisr::sysxstartsize - 3)},
        {"before any start", {repeated(0x22, 200), flood},
         repeated(0x22, midisr::sysxinitsize)},
    };
    for (const auto& c : cases) {
        replay(c.packets);
        // The held bytes are logged exactly once, not once per F7.
        EXPECT_EQ(rec.lines.count(hexline(c.held)), 1) << c.what;
        EXPECT_LE(rec.lines.size(), 1000) << c.what;
        // The line for a whole initial-size buffer bounds every line the flood may produce.
        const qsizetype longest = hexline(repeated(0, midisr::sysxinitsize)).size();
        for (const QString& line : rec.lines)
            ASSERT_LE(line.size(), longest) << c.what;
    }
}

TEST_F(midisrtest, bytesBeforeTheFirstStartFillTheInitialBuffer) {
    // Before any start, bytes are stored from the beginning of the initial buffer, and an F7
    // parses them.
    midisr::parsemidimb3(bytes({0x7E, 0x7F, 0xF7}));
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: 7E 7F F7 "});
    midisr::parsemidimb3(repeated(0x11, 300));
    // Of the 300 bytes, only the initial size is held, and the buffer is not grown.
    EXPECT_EQ(midisr::sysxlen, midisr::sysxinitsize);
    EXPECT_EQ(midisr::sysxmb.size(), midisr::sysxinitsize);
}

TEST_F(midisrtest, beforeInitNothingIsWrittenAndAStartMakesTheBuffer) {
    midisr::resetstate();
    // After a reset without init the buffer is empty, so nothing is stored and each F7 logs an
    // empty line.
    midisr::parsemidimb3(bytes({0x01, 0x02, 0xF7}));
    midisr::parsemidimb3(bytes({0xF7}));
    EXPECT_EQ(midisr::sysxlen, 0);
    EXPECT_TRUE(midisr::sysxmb.isEmpty());
    EXPECT_EQ(rec.lines, (QStringList{"parsesysx: ", "parsesysx: "}));

    rec.clear();
    feed({bytes({0xF0, 0x7E}), bytes({0x7F, 0x07, 0x00, 0xF7})});
    // A start makes a buffer of the start size even without init.
    EXPECT_EQ(midisr::sysxmb.size(), midisr::sysxstartsize);
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7E 7F 07 00 F7 "});
}

TEST_F(midisrtest, parsesysxReadsOnlyTheGivenLength) {
    const QByteArray reply = bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x05, 0x01, 0xF7});
    // Length 4 is too short for the count and leaves the reply as it is. Length 8 decodes count 1
    // with payload 05 and top-bit byte 01, so 05 becomes 85. Length 9 drops the F7 and with it the
    // position, while 100 is limited to the 10 bytes. Length -5 logs none of the message, and
    // length 2 reaches the zero byte 1 and writes no line.
    const struct {
        QByteArray mb;
        std::int32_t length;
        const char* line; // nullptr: no line
        const char* position;
        QByteArray after;
    } cases[] = {
        // A reply too short to hold its count is only logged.
        {reply, 4, "parsesysx: F0 7E 7F 06 ", nullptr, reply},
        {reply, 8, "parsesysx: F0 7E 7F 06 01 05 01 F7 ", nullptr,
         bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x85, 0x01, 0xF7})},
        {fullframe, 9, "parsesysx: F0 7F 7F 01 01 21 02 03 04 ", nullptr, fullframe},
        {fullframe, 100, "parsesysx: F0 7F 7F 01 01 21 02 03 04 F7 ", "01:02:03:04", fullframe},
        {fullframe, -5, "parsesysx: ", nullptr, fullframe},
        {fullframe, 3, "parsesysx: F0 7F 7F ", nullptr, fullframe},
        // Without byte 1 the message is logged like any other.
        {bytes({0xF0, 0x00}), 1, "parsesysx: F0 ", nullptr, bytes({0xF0, 0x00})},
        {bytes({0xF0, 0x00}), 2, nullptr, nullptr, bytes({0xF0, 0x00})},
        {bytes({0xF0, 0x41, 0x10, 0xF7}), 4, "parsesysx: F0 41 10 F7 ", nullptr,
         bytes({0xF0, 0x41, 0x10, 0xF7})},
        // Replies with byte 3 7E or 7F are not decoded.
        {bytes({0xF0, 0x7E, 0x7F, 0x7E, 0x01, 0x05, 0x01, 0xF7}), 8,
         "parsesysx: F0 7E 7F 7E 01 05 01 F7 ", nullptr,
         bytes({0xF0, 0x7E, 0x7F, 0x7E, 0x01, 0x05, 0x01, 0xF7})},
        {bytes({0xF0, 0x7E, 0x7F, 0x7F, 0x01, 0x05, 0x01, 0xF7}), 8,
         "parsesysx: F0 7E 7F 7F 01 05 01 F7 ", nullptr,
         bytes({0xF0, 0x7E, 0x7F, 0x7F, 0x01, 0x05, 0x01, 0xF7})},
    };
    for (const auto& c : cases) {
        rec.clear();
        // A copy, because parsesysx decodes inside the array it is given.
        QByteArray mb = c.mb;
        midisr::parsesysx(mb, c.length);
        const QString what = c.mb.toHex(' ') + " length " + QString::number(c.length);
        EXPECT_EQ(rec.lines, c.line ? QStringList{c.line} : QStringList{}) << what.toStdString();
        EXPECT_EQ(rec.positions, c.position ? QStringList{c.position} : QStringList{})
            << what.toStdString();
        EXPECT_EQ(mb, c.after) << what.toStdString();
    }
}

// Nine 8-bit bytes 81 02 83 04 85 06 FF 80 7F packed as a full group of seven (top bits 55)
// and a short group of two (top bits 02).
const QByteArray packed = bytes({0xF0, 0x7E, 0x7F, 0x06, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                 0x7F, 0x55, 0x00, 0x7F, 0x02, 0xF7});
// Top bits are taken from the highest bit of the group's width downward. 0x55 over seven bytes
// marks bytes 0, 2, 4 and 6 (01 becomes 81), and 02 over two marks the first (00 becomes 80). The
// nine results are written from byte 5 on, over the top-bit bytes, and bytes 14 to 16 keep their
// packed values.
const QByteArray unpacked = bytes({0xF0, 0x7E, 0x7F, 0x06, 0x09, 0x81, 0x02, 0x83, 0x04, 0x85, 0x06,
                                   0xFF, 0x80, 0x7F, 0x7F, 0x02, 0xF7});

TEST_F(midisrtest, packedPayloadIsDecodedInPlace) {
    // Only the full group is decoded: bytes up to 11 hold results, and the rest stays packed.
    const QByteArray firstgroup = unpacked.left(12) + packed.mid(12);
    // A count of 07 decodes just the full group, while a count of 00 or a message ending at byte 3
    // changes nothing.
    const struct {
        QByteArray mb;
        QByteArray after;
    } cases[] = {
        {packed, unpacked},
        // The short group's top-bit byte lies outside the buffer: that group is skipped.
        {packed.left(15), firstgroup.left(15)},
        // A count larger than the payload: groups past the end are skipped.
        {bytes({0xF0, 0x7E, 0x7F, 0x06, 0xFF}) + packed.mid(5),
         bytes({0xF0, 0x7E, 0x7F, 0x06, 0xFF}) + firstgroup.mid(5)},
        {bytes({0xF0, 0x7E, 0x7F, 0x06, 0x07}) + packed.mid(5),
         bytes({0xF0, 0x7E, 0x7F, 0x06, 0x07}) + firstgroup.mid(5)},
        {bytes({0xF0, 0x7E, 0x7F, 0x06, 0x00}) + packed.mid(5),
         bytes({0xF0, 0x7E, 0x7F, 0x06, 0x00}) + packed.mid(5)},
        {bytes({0xF0, 0x7E, 0x7F, 0x06}), bytes({0xF0, 0x7E, 0x7F, 0x06})},
    };
    for (const auto& c : cases) {
        QByteArray mb = c.mb;
        // The count is read from byte 4 and the payload from byte 5 on.
        midisr::m72h8(mb);
        EXPECT_EQ(mb.toHex(' '), c.after.toHex(' '));
    }
}

TEST_F(midisrtest, groupIsDecodedOnlyWhenItsTopBitByteIsInsideTheBuffer) {
    const QByteArray ten = bytes({0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0x03});
    QByteArray mb = ten;
    midisr::m7h8(mb, 2, 7, 5); // top-bit byte at 9, the last byte
    EXPECT_EQ(mb, bytes({0, 0, 0, 0, 0, 0x83, 0x84, 0x03, 0x04, 0x03}));
    mb = ten;
    midisr::m7h8(mb, 2, 8, 5); // top-bit byte at 10, past the end
    EXPECT_EQ(mb, ten);
}

TEST_F(midisrtest, reassembledReplyIsDecodedInTheBuffer) {
    feed({packed.left(3), packed.mid(3, 7), packed.mid(10)});
    EXPECT_EQ(rec.lines, QStringList{hexline(packed)});
    // The log line shows the packed bytes while the buffer holds the decoded ones, so the line is
    // written before the decode.
    EXPECT_EQ(midisr::sysxmb.left(packed.size()), unpacked);
}

TEST_F(midisrtest, parsemidistrTakesTheTextAsOneMessage) {
    // An empty text and a message with a zero byte 1 write nothing.
    midisr::parsemidistr(QString());
    midisr::parsemidistr(QString::fromLatin1(bytes({0xF0, 0x00, 0x01, 0xF7})));
    EXPECT_TRUE(rec.lines.isEmpty());
    // Latin-1 maps each byte to one character, so the text carries the full frame unchanged.
    midisr::parsemidistr(QString::fromLatin1(fullframe));
    EXPECT_EQ(rec.positions, QStringList{"01:02:03:04"});
    EXPECT_EQ(rec.lines, QStringList{"parsesysx: F0 7F 7F 01 01 21 02 03 04 F7 "});
}

TEST_F(midisrtest, transportCommands) {
    const struct {
        std::int32_t cmd;
        int c;
    } cases[] = {{1, 0x01}, {2, 0x09}, {3, 0x02},  {5, 0x04}, {6, 0x05},
                 {4, 0x00}, {0, 0x00}, {-1, 0x00}, {7, 0x00}};
    for (const auto& c : cases) {
        rec.clear();
        midisr::midicmd1(c.cmd);
        // Commands 1, 2, 3, 5 and 6 map to 01, 09, 02, 04 and 05. Command 4 and any out-of-range
        // value still send a message, with 00.
        EXPECT_EQ(rec.sent, QList<QByteArray>{bytes({0xF0, 0x7F, 0x7F, 0x06, c.c, 0xF7})}) << c.cmd;
    }
}

TEST_F(midisrtest, locateMessages) {
    const struct {
        const char* target;
        int h, m, s, f;
    } cases[] = {
        {"01:00:00:00", 0x21, 0x00, 0x00, 0x00},
        {"10:20:30:24", 0x2A, 0x14, 0x1E, 0x18},
        {"00:99:00:00", 0x20, 0x63, 0x00, 0x00}, // no range check
        {"95:00:00:00", 0x7F, 0x00, 0x00, 0x00},
        // Hours past 95 would not fit a data byte: the same time of day is sent.
        {"97:00:00:00", 0x21, 0x00, 0x00, 0x00},
        {"96:00:00:00", 0x20, 0x00, 0x00, 0x00},
        {"99:99:99:99", 0x24, 0x28, 0x2A, 0x18},
        {"ab:cd:ef:gh", 0x20, 0x00, 0x00, 0x00},
        {"-1:00:00:00", 0x20, 0x00, 0x00, 0x00},
        {"7", 0x27, 0x00, 0x00, 0x07},
        {"", 0x20, 0x00, 0x00, 0x00},
    };
    for (const auto& c : cases) {
        // The hours byte carries rate bits 0x20, so hour 10 is 0x2A, and 95, the largest that fits
        // under 0x80, is 0x7F. Hours 96 and 97 send hour 0 and hour 1, and text that does not read
        // as numbers gives zeros.
        const QByteArray expected =
            bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, c.h, c.m, c.s, c.f, 0x00, 0xF7});
        EXPECT_EQ(midisr::locatemessage(QString::fromLatin1(c.target)).toHex(' '),
                  expected.toHex(' '))
            << c.target;
    }
    // midilocate sends exactly the bytes that locatemessage builds.
    midisr::midilocate("10:20:30:24");
    EXPECT_EQ(rec.sent, QList<QByteArray>{midisr::locatemessage("10:20:30:24")});
    EXPECT_EQ(midisr::lastlocate, "01:00:00:00"); // only a confirmed Locate replaces it
}

TEST_F(midisrtest, everyLocateHoursGivesDataBytesBelow80) {
    for (int h = 0; h < 100; ++h) {
        const QString target = QString::asprintf("%02d:59:59:24", h);
        const QByteArray m = midisr::locatemessage(target);
        ASSERT_EQ(m.size(), 13);
        // Bytes 1 to 11 lie between F0 and F7 and must all be data bytes.
        for (qsizetype i = 1; i < 12; ++i)
            EXPECT_LT(static_cast<std::uint8_t>(m[i]), 0x80) << target.toStdString();
        // For example, 97 gives 97 - 96 + 32 = 33, which is 0x21, the same byte as hour 1.
        EXPECT_EQ(static_cast<std::uint8_t>(m[7]), h < 96 ? h + 32 : h - 96 + 32)
            << target.toStdString();
    }
}

TEST_F(midisrtest, deviceConfiguration) {
    // Each setting goes out as F0 7E 7F followed by four bytes and F7, then the six-byte message
    // F0 7E 7F 07 00 F7.
    midisr::settcsource(2);
    EXPECT_EQ(rec.sent, (QList<QByteArray>{
                            bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x02, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
                        }));
    rec.clear();
    // What choosing RS-422 sends.
    midisr::settcsource(1);
    // setrs422con(0) sends 05 02 04 00 00, and setrs422dir(0) sends 06 02 0A 00 00.
    midisr::setrs422con(0);
    midisr::setrs422dir(0);
    EXPECT_EQ(rec.sent, (QList<QByteArray>{
                            bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x01, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x04, 0x00, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x0A, 0x00, 0x00, 0xF7}),
                            bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
                        }));
    rec.clear();
    // While update is set, no setting sends anything, not even setconfig called directly.
    midisr::update = true;
    midisr::settcsource(3);
    midisr::setconfig(0x05, 0x01, 0x00);
    EXPECT_TRUE(rec.sent.isEmpty());
}

TEST_F(midisrtest, initAndResetRestoreTheStartingValues) {
    feed({bytes({0xF0, 0x7E}), bytes({0x11, 0x22})});
    // init replaces the buffer with sysxinitsize zero bytes, even in the middle of a reassembly.
    midisr::init();
    EXPECT_EQ(midisr::sysxmb, QByteArray(midisr::sysxinitsize, '\0'));

    for (const QByteArray& p : quarterframes(10, 20, 30, 24))
        midisr::parsemidimb3(p);
    midisr::midiidbyte = 1;
    midisr::midistd = 0;
    midisr::update = true;
    midisr::lastlocate = "02:00:00:00";
    // resetstate returns each of these to its starting value.
    midisr::resetstate();
    EXPECT_EQ(midisr::qff | midisr::qfs | midisr::qfm | midisr::qfh | midisr::sysxlen, 0);
    EXPECT_TRUE(midisr::sysxmb.isEmpty());
    EXPECT_EQ(midisr::midiidbyte, 127);
    EXPECT_EQ(midisr::midistd, 32);
    EXPECT_FALSE(midisr::update);
    EXPECT_EQ(midisr::lastlocate, "01:00:00:00");
}

TEST_F(midisrtest, withoutAHostTheStateStillMoves) {
    // Without a host the module still parses and holds bytes, but nothing reaches the recorder.
    midisr::sethost(nullptr);
    for (const QByteArray& p : quarterframes(10, 20, 30, 24))
        midisr::parsemidimb3(p);
    feed({fullframe, bytes({0xB0, 0x07, 0x64}), bytes({0xF0, 0x7E}), bytes({0x01, 0xF7})});
    midisr::midicmd1(1);
    midisr::settcsource(0);
    // The quarter frames still fill the registers.
    EXPECT_EQ(midisr::qfh, 10);
    // F0 7E plus 01 F7 makes four held bytes.
    EXPECT_EQ(midisr::sysxlen, 4);
    EXPECT_TRUE(rec.positions.isEmpty());
    EXPECT_TRUE(rec.sent.isEmpty());
}

} // namespace
