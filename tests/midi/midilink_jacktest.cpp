// The program over a real JACK server: a sender plays MIDI Time Code into the program's input,
// and what the program sends is captured by jack_midi_dump.
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/keybd.h"
#include "display/Options.h"
#include "jackpeers.h"
#include "keypaddriver.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"
#include "programtest.h"
#include "testutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class midilink : public programtest {
protected:
    // Order matters: jack_midi_dump registers capture:input on its own schedule, so the final wait
    // keeps every test from opening its output before that destination exists, and the rtsender
    // supplies mtcsource:mtc for tests that save it as their input.
    void SetUp() override {
        programtest::SetUp();
        midiservice::setdrivermaker({});
        // Separate channels keep jack_midi_dump's stderr out of the stdout that captured() parses.
        dump.setProcessChannelMode(QProcess::SeparateChannels);
        dump.start(QStringLiteral("jack_midi_dump"), {QStringLiteral("capture")});
        ASSERT_TRUE(dump.waitForStarted());
        sender = std::make_unique<rtsender>("mtcsource", "mtc");
        ASSERT_TRUE(waitfor([] { return jackports().contains(QStringLiteral("capture:input")); }));
    }
    // The program is torn down first, while its peers' ports still exist; only then are the sender
    // and the dump process stopped.
    void TearDown() override {
        programtest::TearDown();
        sender.reset();
        dump.terminate();
        dump.waitForFinished();
    }

    // What a port is connected to, as jack_lsp lists it, in order and joined by ", ".
    static std::string connectionsof(const QString& port) {
        // jack_lsp -c prints the port, then each connected port on an indented line; only indented
        // lines are kept, sorting makes the result independent of connection order, and a port
        // with no connections gives "".
        QProcess lsp;
        lsp.start(QStringLiteral("jack_lsp"), {QStringLiteral("-c"), port});
        lsp.waitForFinished();
        QStringList result;
        for (const QString& line : QString::fromUtf8(lsp.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QLatin1Char(' ')))
                result << line.trimmed();
        result.sort();
        return result.join(QStringLiteral(", ")).toStdString();
    }

    // Returns jack_connect's exit status, 0 on success; QProcess::execute gives a negative value
    // if the process cannot start or crashes.
    static int jackconnect(const char* from, const char* to) {
        return QProcess::execute(QStringLiteral("jack_connect"),
                                 {QString::fromUtf8(from), QString::fromUtf8(to)});
    }

    // One entry per output line; the trailing newline leaves an empty last entry, which the
    // callers' contains() checks ignore.
    static QStringList jackports() {
        QProcess lsp;
        lsp.start(QStringLiteral("jack_lsp"), {});
        lsp.waitForFinished();
        return QString::fromUtf8(lsp.readAllStandardOutput()).split(QLatin1Char('\n'));
    }

    void start(const QList<std::pair<QString, QString>>& settings) {
        programtest::start(settings);
        // The start fails unless quits is empty, with boxtext() printed as the reason.
        ASSERT_TRUE(quits.isEmpty()) << boxtext();
    }

    // Every message jack_midi_dump printed so far.
    QList<QByteArray> captured() {
        // out keeps every byte read since the dump first started and is reparsed whole on each
        // call, so the result is the full history, not just what arrived since the last call.
        out += dump.readAllStandardOutput();
        QList<QByteArray> msgs;
        for (const QByteArray& line : out.split('\n')) {
            // Only lines with a colon carry a message; its hex bytes follow the first colon.
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray hex = line.mid(colon + 1).trimmed();
            if (hex.isEmpty())
                continue;
            // fromHex skips non-hex characters such as the spaces between pairs, so "f0 7f"
            // becomes the two bytes F0 7F.
            msgs << QByteArray::fromHex(hex);
        }
        return msgs;
    }

    // True once what jack_midi_dump printed satisfies pred.
    template <typename Pred> bool awaitcaptured(Pred pred) {
        // Each poll blocks up to 5 ms for more dump output before rereading; the overall timeout
        // is waitfor's.
        return waitfor([&] {
            dump.waitForReadyRead(5);
            return pred(captured());
        });
    }

    void send(const QByteArray& msg) { sender->send(msg); }

    QProcess dump;
    // Never cleared, not even when the dump process is started again.
    QByteArray out;
    // The MTC source peer; tests reset it to make mtcsource:mtc vanish.
    std::unique_ptr<rtsender> sender;
};

// Keeps the in and out times both as text and as frame counts from qvsr::str2frms, with text as
// the cue's first line.
cuedata cue(const QString& in, const QString& out, const QString& text) {
    cuedata c;
    c.qin = in;
    c.qout = out;
    c.infrms = qvsr::str2frms(in);
    c.outfrms = qvsr::str2frms(out);
    c.qline1 = text;
    return c;
}

TEST_F(midilink, savedPortsReopenAndTimeCodeDrivesPositionAndDisplay) {
    start({{QStringLiteral("midiout"), QStringLiteral("capture:input")},
           {QStringLiteral("midiin"), QStringLiteral("mtcsource:mtc")}});
    // The saved ports open on start: both keys are lit and each log's first row names its
    // connectSource call.
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_TRUE(w->minopen->lit);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("outport.connectSource 0"));
    EXPECT_EQ(w->login->row(0), QStringLiteral("inport.connectSource 0"));
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();

    // The first cue covers 01:00:00:00 to 01:00:01:00 and the second runs from there to
    // 01:00:10:00, so the incoming time decides which one shows.
    m->listtype = 1;
    m->qarray = {
        cue(QStringLiteral("01:00:00:00"), QStringLiteral("01:00:01:00"), QStringLiteral("first")),
        cue(QStringLiteral("01:00:01:00"), QStringLiteral("01:00:10:00"),
            QStringLiteral("second"))};
    m->loadlist(0);
    const statictext* line = display1::instance()->Line1;

    // A full frame locates at once.
    send(bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x00, 0x05, 0xF7}));
    ASSERT_TRUE(waitfor([&] { return m->Mpoz->caption == QLatin1String("01:00:00:05"); }));
    EXPECT_EQ(line->text(), QStringLiteral("first\r\n"));

    // Then running quarter frames at 25 frames per second from 01:00:00:10, for a second.
    std::atomic<bool> done{false};
    // Sends 100 quarter frames 10 ms apart, paced by sleep_until on an absolute schedule so that
    // lateness does not build up.
    std::thread player([&] {
        int f = 10, s = 0;
        auto next = std::chrono::steady_clock::now();
        for (int n = 0; n < 100; ++n) {
            const int piece = n % 8;
            // A cycle of eight quarter frames spans two frames at 25 fps, so each new cycle adds 2
            // to f and carries into seconds: cycle 8 goes 24 + 2 = 26, giving s = 1 and f = 1,
            // then cycles 9 to 11 give 3, 5 and 7.
            if (piece == 0 && n > 0) {
                f += 2;
                s += f / 25;
                f %= 25;
            }
            // Pieces 0 to 7 carry frame low and high nibble, seconds low and high, minutes (0 and
            // 0), hours low (1) and, in piece 7, the value 2.
            const int v[] = {f & 15, f >> 4, s & 15, s >> 4, 0, 0, 1, 2};
            // The piece number goes in the high nibble and its value in the low one; piece 1 with
            // f = 10 gives F1 10.
            const unsigned char qf[] = {0xF1, static_cast<unsigned char>(piece << 4 | v[piece])};
            sender->out->sendMessage(qf, 2);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        done = true;
    });
    QStringList seen;
    // Records each distinct caption shown while the player runs, polling until done is set or 10 s
    // pass.
    waitfor(
        [&] {
            if (seen.isEmpty() || seen.last() != m->Mpoz->caption)
                seen << m->Mpoz->caption;
            return done.load();
        },
        10000);
    player.join();
    // The last four quarter frames start a thirteenth cycle that never completes, so the position
    // should settle on the twelfth cycle's time; this wait gives that reading time to arrive.
    waitfor([&] { return m->Mpoz->caption == QLatin1String("01:00:01:07"); }, 2000);
    // 12 whole cycles: the last reports 01:00:00:10 + 11 x 2 frames.
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("01:00:01:07"));
    EXPECT_EQ(line->text(), QStringLiteral("second\r\n"));
    EXPECT_TRUE(seen.contains(QStringLiteral("01:00:00:10")));
    // 01:00:01:07 is past the second cue's in time, so index 1 is selected.
    EXPECT_EQ(m->qsel, 1);
}

TEST_F(midilink, keysAndChoicesSendExactBytes) {
    start({{QStringLiteral("midiout"), QStringLiteral("capture:input")}});
    ASSERT_TRUE(w->moutopen->lit);
    QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    w->tcsource->setCurrentIndex(1);
    midisr::midilocate(QStringLiteral("10:20:30:24"));
    // In the locate message, 14 1E 18 are 20, 30 and 24 in hex, and 2A is hour 10 plus 0x20.
    const QList<QByteArray> expected = {
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}),
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x01, 0x00, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x04, 0x00, 0x00, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x0A, 0x00, 0x00, 0xF7}),
        bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x2A, 0x14, 0x1E, 0x18, 0x00, 0xF7}),
    };
    // Waiting only for enough messages and then comparing the whole list also catches any extra or
    // reordered message.
    ASSERT_TRUE(
        awaitcaptured([&](const QList<QByteArray>& c) { return c.size() >= expected.size(); }));
    EXPECT_EQ(captured(), expected);
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();
}

// The Locate key over a real JACK server: a cancelled Locate sends nothing and leaves the key
// unlit; a confirmed one sends its target as the receiver sees it and lights the key.
TEST_F(midilink, locateKeySendsItsTarget) {
    start({{QStringLiteral("midiout"), QStringLiteral("capture:input")}});
    ASSERT_TRUE(w->moutopen->lit);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    ASSERT_TRUE(onkeypad(m->klocate, [](keybd& k) {
        type(k, "5");
        press(k, Qt::Key_Escape);
    }));
    // Cancelling leaves every transport key unlit, including kcmd[1], which was clicked just
    // before.
    EXPECT_FALSE(m->kcmd[0]->lit || m->kcmd[1]->lit || m->klocate->lit);
    ASSERT_TRUE(onkeypad(m->klocate, [](keybd& k) {
        // The keypad opens on 01:00:00:00; typing 10203024 enters 10:20:30:24, the same target
        // midilocate used above, hence the same bytes.
        EXPECT_EQ(k.poz->caption, QStringLiteral("01:00:00:00"));
        QTest::mouseClick(k.BevelButton4, Qt::LeftButton);
        type(k, "10203024");
        press(k, Qt::Key_Return);
    }));
    EXPECT_TRUE(m->klocate->lit);
    EXPECT_FALSE(m->kcmd[0]->lit || m->kcmd[1]->lit);
    const QList<QByteArray> expected = {
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}),
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x2A, 0x14, 0x1E, 0x18, 0x00, 0xF7}),
    };
    ASSERT_TRUE(
        awaitcaptured([&](const QList<QByteArray>& c) { return c.size() >= expected.size(); }));
    EXPECT_EQ(captured(), expected);
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();
    // Deletes the keypad instance left behind by the Locates.
    delete keybd::existing();
}

// A source that also feeds another program and a destination that another program also feeds
// are still listed by their own names, so a restart finds both saved ports; the output is linked
// from the start, before anything is sent on it.
TEST_F(midilink, savedPortsReopenWhateverElseTheyAreConnectedTo) {
    // The extra peers give each saved port a second connection: the source also feeds video, and
    // the destination is also fed by other:clock.
    jackreceiver video("video", "mtc in");
    rtsender clock("other", "clock");
    ASSERT_EQ(jackconnect("mtcsource:mtc", "video:mtc in"), 0);
    ASSERT_EQ(jackconnect("other:clock", "capture:input"), 0);
    const QList<std::pair<QString, QString>> saved = {
        {QStringLiteral("midiout"), QStringLiteral("capture:input")},
        {QStringLiteral("midiin"), QStringLiteral("mtcsource:mtc")}};
    start(saved);
    // The same checks run on the first start and again after closewindows() brings the program
    // back from the same settings with fresh Main and midiio instances.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "restart");
        EXPECT_TRUE(w->moutopen->lit);
        EXPECT_TRUE(w->minopen->lit);
        EXPECT_TRUE(boxes.isEmpty()) << boxtext();
        EXPECT_GE(w->midiin->findText(QStringLiteral("mtcsource:mtc")), 0);
        EXPECT_GE(w->midiout->findText(QStringLiteral("capture:input")), 0);
        // Every item is a single client:port name, and the program's own CoreMIDI ports are never
        // offered.
        for (const QComboBox* popup : {w->midiin, w->midiout})
            for (int i = 0; i < popup->count(); ++i) {
                EXPECT_EQ(popup->itemText(i).count(QLatin1Char(':')), 1)
                    << popup->itemText(i).toStdString();
                EXPECT_FALSE(popup->itemText(i).startsWith(QStringLiteral("CoreMIDI:")));
            }
        EXPECT_EQ(connectionsof(QStringLiteral("CoreMIDI:outport")), "capture:input");
        EXPECT_EQ(connectionsof(QStringLiteral("CoreMIDI:inport")), "mtcsource:mtc");
        if (round == 0) {
            closewindows();
            m = Main::instance();
            w = midiio::existing();
            ASSERT_NE(w, nullptr);
        }
    }
    // Nothing went out on the link; the first command does.
    QTest::qWait(50);
    EXPECT_TRUE(captured().isEmpty());
    QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
    ASSERT_TRUE(awaitcaptured([](const QList<QByteArray>& c) { return !c.isEmpty(); }));
    EXPECT_EQ(captured(), QList<QByteArray>{bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7})});
    // Closing the output takes our link down and leaves the other program's.
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    EXPECT_EQ(connectionsof(QStringLiteral("CoreMIDI:outport")), "");
    EXPECT_EQ(connectionsof(QStringLiteral("capture:input")), "other:clock");
}

TEST_F(midilink, portsThatVanishWhileOpen) {
    start({{QStringLiteral("midiout"), QStringLiteral("capture:input")},
           {QStringLiteral("midiin"), QStringLiteral("mtcsource:mtc")}});
    ASSERT_TRUE(w->moutopen->lit && w->minopen->lit);
    // Dropping the sender and stopping the dump unregisters both saved ports while the program
    // still has them open.
    sender.reset();
    dump.terminate();
    dump.waitForFinished();
    ASSERT_TRUE(waitfor([] { return !jackports().contains(QStringLiteral("capture:input")); }));
    // Sending to a destination that is gone is reported, never fatal; the key stays lit.
    QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
    EXPECT_TRUE(w->moutopen->lit);
    // Exactly one message box reports the failed send.
    EXPECT_EQ(boxes.size(), 1);
    QTest::mouseClick(w->krefresk, Qt::LeftButton);
    for (int i = 0; i < w->midiout->count(); ++i)
        EXPECT_FALSE(w->midiout->itemText(i).startsWith(QStringLiteral("capture:")));
    for (int i = 0; i < w->midiin->count(); ++i)
        EXPECT_FALSE(w->midiin->itemText(i).startsWith(QStringLiteral("mtcsource:")));
    EXPECT_TRUE(quits.isEmpty());
}

// The JACK server stops under the running program: sending is reported, never fatal, and once a
// server runs again a refresh lists what is there.
TEST_F(midilink, theServerStopsUnderTheProgram) {
    start({{QStringLiteral("midiout"), QStringLiteral("capture:input")},
           {QStringLiteral("midiin"), QStringLiteral("mtcsource:mtc")}});
    ASSERT_TRUE(w->moutopen->lit && w->minopen->lit);
    // Runs the JACK control script with the action, the server name and the runtime directory
    // taken from the environment; true on exit status 0.
    const auto server = [](const char* action) {
        return QProcess::execute(QStringLiteral("bash"),
                                 {QStringLiteral(PARLENT_JACK_SCRIPT), QString::fromUtf8(action),
                                  qEnvironmentVariable("JACK_DEFAULT_SERVER"),
                                  qEnvironmentVariable("XDG_RUNTIME_DIR")}) == 0;
    };
    // Peers go first: they are clients of this process too.
    sender.reset();
    dump.terminate();
    dump.waitForFinished();
    ASSERT_TRUE(server("kill"));
    // The program may not notice the loss at once, so the click is retried, clearing boxes each
    // time, until a send reports an error or 10 s pass.
    ASSERT_TRUE(waitfor(
        [&] {
            boxes.clear();
            QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
            return !boxes.isEmpty();
        },
        10000));
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_TRUE(quits.isEmpty());

    ASSERT_TRUE(server("start"));
    // Only the dump is restarted; the port wait below also confirms that its process started.
    dump.start(QStringLiteral("jack_midi_dump"), {QStringLiteral("capture")});
    ASSERT_TRUE(waitfor([] { return jackports().contains(QStringLiteral("capture:input")); }));
    QTest::mouseClick(w->krefresk, Qt::LeftButton);
    EXPECT_TRUE(quits.isEmpty());
    EXPECT_GE(w->midiout->findText(QStringLiteral("capture:input")), 0);
    // After the refresh, the program's own input port is registered on the new server.
    EXPECT_TRUE(jackports().contains(QStringLiteral("CoreMIDI:inport")));
    // The remembered output reaches the destination of the same name on the new server.
    boxes.clear();
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    // Uses contains rather than equality because out still holds what the first dump printed
    // before the server stopped.
    ASSERT_TRUE(awaitcaptured([](const QList<QByteArray>& c) {
        return c.contains(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}));
    }));
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();
}

} // namespace
