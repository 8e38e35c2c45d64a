// The ports window's device-style port layer over a real JACK server: other programs made with
// RtMidi send to its input device and receive from its output device.
#include "common/config.h"
#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "jackpeers.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midithread.h"
#include "midi/MyWindowsMidiInputMBS.h"
#include "midi/MyWindowsMidiOutputMBS.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"
#include "platform/winmidi.h"
#include "programtest.h"
#include "testutil.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <jack/jack.h>

namespace {

// The connections of a port, as a patchbay sees them.
QStringList connections(const QString& port) {
    QStringList result;
    jack_client_t* c = jack_client_open("patchbay", JackNoStartServer, nullptr);
    if (!c)
        return result;
    jack_port_t* p = jack_port_by_name(c, port.toUtf8().constData());
    if (const char** names = p ? jack_port_get_all_connections(c, p) : nullptr) {
        for (const char** n = names; *n; ++n)
            result << QString::fromUtf8(*n);
        jack_free(static_cast<void*>(names));
    }
    jack_client_close(c);
    return result;
}

QStringList rows(const QComboBox& popup) {
    QStringList r;
    for (int i = 0; i < popup.count(); ++i)
        r << popup.itemText(i);
    return r;
}

// The device number of a device by name, as the layer lists it.
int inputnumber(devmidi::midisystem& s, const QString& name) {
    for (int i = 0, n = s.NumberOfMidiInputDevices(); i < n; ++i)
        if (s.InputDevice(i).Name == name)
            return i;
    return -1;
}
int outputnumber(devmidi::midisystem& s, const QString& name) {
    for (int i = 0, n = s.NumberOfMidiOutputDevices(); i < n; ++i)
        if (s.OutputDevice(i).Name == name)
            return i;
    return -1;
}

class winports : public programtest {
protected:
    void SetUp() override {
        programtest::SetUp();
        midiservice::setdrivermaker({});
        start();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(quits.isEmpty()) << boxtext();
        source = std::make_unique<rtsender>("mtcsource", "mtc");
        sink = std::make_unique<jackreceiver>("sink", "in");
        w->winRefreshmidi();
    }
    void TearDown() override {
        programtest::TearDown();
        source.reset();
        sink.reset();
    }

    QString lastin() const { return w->login->rows() ? w->login->row(w->login->rows() - 1) : ""; }
    QString lastout() const {
        return w->logout->rows() ? w->logout->row(w->logout->rows() - 1) : "";
    }

    // Opens both devices and waits for their open events.
    void openboth() {
        ASSERT_TRUE(w->winopenmidiout(QStringLiteral("sink:in")));
        ASSERT_TRUE(w->winopenmidiin(QStringLiteral("mtcsource:mtc")));
        ASSERT_TRUE(waitfor([&] { return w->minopen->lit && w->moutopen->lit; }));
    }

    std::unique_ptr<rtsender> source;
    std::unique_ptr<jackreceiver> sink;
};

TEST_F(winports, refreshListsDevicesUnderSelectAndNeverOurOwnPorts) {
    const QStringList in = rows(*w->midiin);
    const QStringList out = rows(*w->midiout);
    ASSERT_FALSE(in.isEmpty());
    EXPECT_EQ(in.first(), QStringLiteral("Select"));
    EXPECT_EQ(out.first(), QStringLiteral("Select"));
    EXPECT_EQ(w->midiin->currentIndex(), 0);
    EXPECT_EQ(w->midiout->currentIndex(), 0);
    for (int i = 0; i < w->winmidi->NumberOfMidiInputDevices(); ++i)
        EXPECT_EQ(in.at(i + 1), w->winmidi->InputDevice(i).Name);
    EXPECT_EQ(in.size(), w->winmidi->NumberOfMidiInputDevices() + 1);
    EXPECT_TRUE(in.contains(QStringLiteral("mtcsource:mtc")));
    EXPECT_TRUE(out.contains(QStringLiteral("sink:in")));

    // Our open devices' ports show to other programs, but are no devices of ours.
    openboth();
    w->winRefreshmidi();
    for (const QString& row : rows(*w->midiin) + rows(*w->midiout))
        EXPECT_FALSE(row.startsWith(QStringLiteral("winmidi"))) << row.toStdString();
    EXPECT_EQ(rows(*w->midiin), in);
    EXPECT_EQ(rows(*w->midiout), out);
}

TEST_F(winports, openTakesTheFirstDeviceOfTheNameAndLogsEventsAtTheBottom) {
    // Two devices whose names differ only in case: the first listed is opened.
    rtsender upper("MTCSOURCE", "MTC");
    w->winRefreshmidi();
    const QStringList in = rows(*w->midiin);
    const qsizetype a = in.indexOf(QStringLiteral("mtcsource:mtc"));
    const qsizetype b = in.indexOf(QStringLiteral("MTCSOURCE:MTC"));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const QString first = in.at(std::min(a, b));

    w->inputline(QStringLiteral("older parser line"));
    EXPECT_FALSE(w->winopenmidiin(QStringLiteral("nobody:here")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(w->wininput, nullptr);

    ASSERT_TRUE(w->winopenmidiin(QStringLiteral("MtcSource:Mtc")));
    // The device's open event lights the key, not the open itself.
    EXPECT_FALSE(w->minopen->lit);
    ASSERT_TRUE(waitfor([&] { return w->minopen->lit; }));
    EXPECT_EQ(lastin(), QStringLiteral("Input: Open"));
    EXPECT_EQ(w->login->row(0), QStringLiteral("older parser line"));
    EXPECT_EQ(config::getstring(QStringLiteral("midiin")), QStringLiteral("MtcSource:Mtc"));
    EXPECT_EQ(connections(first).size(), 1);
    EXPECT_TRUE(connections(in.at(std::max(a, b))).isEmpty());

    // Parser lines still go on top, device events below them.
    (first == QLatin1String("mtcsource:mtc") ? *source : upper).send(bytes({0x80, 0x3C, 0x40}));
    ASSERT_TRUE(waitfor([&] { return w->login->row(0).startsWith(QStringLiteral("note off")); }));
    EXPECT_EQ(lastin(), QStringLiteral("Input: Open"));

    ASSERT_TRUE(w->winopenmidiout(QStringLiteral("SINK:IN")));
    EXPECT_FALSE(w->moutopen->lit);
    ASSERT_TRUE(waitfor([&] { return w->moutopen->lit; }));
    EXPECT_EQ(lastout(), QStringLiteral("Output: Open"));
    EXPECT_EQ(config::getstring(QStringLiteral("midiout")), QStringLiteral("SINK:IN"));

    w->wininput->Close();
    w->winOutput->Close();
    ASSERT_TRUE(waitfor([&] { return !w->minopen->lit && !w->moutopen->lit; }));
    EXPECT_EQ(lastin(), QStringLiteral("Input: Closed"));
    EXPECT_EQ(lastout(), QStringLiteral("Output: Close"));
    EXPECT_TRUE(connections(first).isEmpty());
    EXPECT_TRUE(connections(QStringLiteral("sink:in")).isEmpty());
}

TEST_F(winports, receivedShortAndLongMessagesReachTheParser) {
    openboth();
    // A whole cycle of quarter frames: the position report on the last piece.
    for (int piece : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x61, 0x72})
        source->send(bytes({0xF1, piece}));
    ASSERT_TRUE(waitfor([&] { return m->Mpoz->caption == QLatin1String("01:00:00:00"); }))
        << m->Mpoz->caption.toStdString();

    // A full frame arrives as a long message.
    const QByteArray full = bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7});
    source->send(full);
    ASSERT_TRUE(waitfor([&] { return m->Mpoz->caption == QLatin1String("01:02:03:04"); }));
    EXPECT_EQ(w->login->row(0), QStringLiteral("parsesysx: F0 7F 7F 01 01 21 02 03 04 F7 "));

    // Only the low 8 bits of a data event's values are bytes of the message.
    w->wininput->DeviceData(0x7FFF, 0x180, 0x23C, 0x340);
    EXPECT_EQ(w->login->row(0), QStringLiteral("note off: 80 3C 40 "));
    w->wininput->DeviceData(0, 0xF8, 0, 0);
    EXPECT_EQ(w->login->row(0), QStringLiteral("realtime: F8 00 00 "));
}

TEST_F(winports, sendsReachTheDeviceWhileTheOutputKeyIsLit) {
    openboth();
    w->winoutlong(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}));
    w->winoutshort(bytes({0x90, 0x3C, 0x40}));
    w->winoutshort(bytes({0xC0, 0x05, 0x77})); // a program change takes one data byte
    ASSERT_TRUE(waitfor([&] { return sink->received().size() == 3; }));
    EXPECT_EQ(sink->received(),
              (QList<QByteArray>{bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}),
                                 bytes({0x90, 0x3C, 0x40}), bytes({0xC0, 0x05})}));
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();

    // With the key unlit nothing goes.
    w->moutopen->setlit(false);
    w->winoutlong(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}));
    w->winoutshort(bytes({0x90, 0x3C, 0x40}));
    QTest::qWait(200);
    EXPECT_EQ(sink->received().size(), 3);
}

TEST_F(winports, failedLongSendClosesBothDevicesAndUnlightsBothKeys) {
    openboth();
    // The receiving program goes away under the open output.
    sink.reset();
    w->winoutlong(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}));
    EXPECT_EQ(boxes, QStringList{QString::number(devmidi::errnodevice) + ": Output unknown"});
    EXPECT_FALSE(w->moutopen->lit);
    EXPECT_FALSE(w->minopen->lit);
    EXPECT_FALSE(w->winOutput->isopen());
    EXPECT_FALSE(w->wininput->isopen());
    ASSERT_TRUE(waitfor([&] { return lastin() == QLatin1String("Input: Closed"); }));
    ASSERT_TRUE(waitfor([&] { return lastout() == QLatin1String("Output: Close"); }));
    EXPECT_TRUE(connections(QStringLiteral("mtcsource:mtc")).isEmpty());
}

TEST_F(winports, failedShortSendShowsTheBareNumberAndLeavesTheKeys) {
    openboth();
    // A data byte where the status belongs: no short message.
    w->winoutshort(bytes({0x10, 0x20, 0x30}));
    EXPECT_EQ(boxes, QStringList{QString::number(devmidi::errbadmessage)});
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_TRUE(w->minopen->lit);
    EXPECT_FALSE(w->winOutput->isopen());
    EXPECT_FALSE(w->wininput->isopen());
    // The devices' close events follow and unlight the keys.
    ASSERT_TRUE(waitfor([&] { return !w->moutopen->lit && !w->minopen->lit; }));
    EXPECT_EQ(lastin(), QStringLiteral("Input: Closed"));
    EXPECT_EQ(lastout(), QStringLiteral("Output: Close"));
}

TEST_F(winports, anOpenAfterAFailedShortSendUnlightsTheKeysOfTheReleasedDevices) {
    openboth();
    w->winoutshort(bytes({0x10, 0x20, 0x30}));
    ASSERT_FALSE(w->wininput->isopen());
    ASSERT_FALSE(w->winOutput->isopen());
    // Both close events are still queued: nothing has run the event loop since the send.
    ASSERT_TRUE(w->minopen->lit);
    ASSERT_TRUE(w->moutopen->lit);

    // Opens that fail on devices held elsewhere release the closed objects, and their queued
    // close events with them.
    devmidi::midiinput heldin;
    heldin.Open(inputnumber(heldin, QStringLiteral("mtcsource:mtc")), 1024);
    ASSERT_EQ(heldin.Lasterror, 0);
    devmidi::midioutput heldout;
    heldout.Open(outputnumber(heldout, QStringLiteral("sink:in")));
    ASSERT_EQ(heldout.Lasterror, 0);
    EXPECT_FALSE(w->winopenmidiin(QStringLiteral("mtcsource:mtc")));
    EXPECT_FALSE(w->winopenmidiout(QStringLiteral("sink:in")));
    EXPECT_EQ(boxes,
              (QStringList{QString::number(devmidi::errbadmessage),
                           QStringLiteral("4: Input In Use"), QStringLiteral("1: Output In Use")}));
    EXPECT_FALSE(w->minopen->lit);
    EXPECT_FALSE(w->moutopen->lit);
    QTest::qWait(200);
    EXPECT_FALSE(w->minopen->lit);
    EXPECT_FALSE(w->moutopen->lit);
}

TEST_F(winports, failedSendsWithoutAnInputDeviceOrWithoutAnyDevice) {
    // The key lit for the other layer's output, and no device of this layer: nothing happens.
    w->moutopen->setlit(true);
    w->winoutlong(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}));
    w->winoutshort(bytes({0x90, 0x3C, 0x40}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(w->moutopen->lit);

    // An output device without an input device: the failure closes the output only.
    ASSERT_TRUE(w->winopenmidiout(QStringLiteral("sink:in")));
    ASSERT_TRUE(waitfor([&] { return lastout() == QLatin1String("Output: Open"); }));
    w->winoutshort(QByteArray());
    w->winoutlong(QByteArray()); // the output is closed now: nothing to send to
    EXPECT_EQ(boxes, (QStringList{QString::number(devmidi::errbadmessage),
                                  QString::number(devmidi::errnotopen) + ": Output unknown"}));
    EXPECT_EQ(w->wininput, nullptr);
    EXPECT_FALSE(w->minopen->lit);
}

TEST_F(winports, devicesHeldElsewhereAreInUse) {
    devmidi::midiinput heldin;
    heldin.Open(inputnumber(heldin, QStringLiteral("mtcsource:mtc")), 1024);
    ASSERT_EQ(heldin.Lasterror, 0);
    devmidi::midioutput heldout;
    heldout.Open(outputnumber(heldout, QStringLiteral("sink:in")));
    ASSERT_EQ(heldout.Lasterror, 0);

    EXPECT_FALSE(w->winopenmidiin(QStringLiteral("mtcsource:mtc")));
    EXPECT_FALSE(w->winopenmidiout(QStringLiteral("sink:in")));
    EXPECT_EQ(boxes,
              (QStringList{QStringLiteral("4: Input In Use"), QStringLiteral("1: Output In Use")}));
    // The unopened objects stay; nothing is stored and no key lights.
    ASSERT_NE(w->wininput, nullptr);
    EXPECT_FALSE(w->wininput->isopen());
    EXPECT_TRUE(config::getstring(QStringLiteral("midiin")).isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(w->minopen->lit);
    EXPECT_FALSE(w->moutopen->lit);

    // The box reads the failing device's own number.
    w->wininput->Lasterror = devmidi::errnodevice;
    w->winmidierror(1);
    EXPECT_EQ(boxes.last(), QStringLiteral("2: Input unknown"));
}

TEST_F(winports, anOpenThatReplacesADeviceReleasesTheOldOneQuietly) {
    rtsender other("other", "clock");
    w->winRefreshmidi();
    ASSERT_TRUE(w->winopenmidiin(QStringLiteral("mtcsource:mtc")));
    ASSERT_TRUE(waitfor([&] { return w->minopen->lit; }));
    ASSERT_TRUE(w->winopenmidiin(QStringLiteral("other:clock")));
    ASSERT_TRUE(waitfor([&] { return w->minopen->lit; }));
    EXPECT_TRUE(connections(QStringLiteral("mtcsource:mtc")).isEmpty());
    EXPECT_EQ(connections(QStringLiteral("other:clock")).size(), 1);

    // An open that fails after the release: the old device is closed all the same, without an
    // event or a line, and the key no longer claims it.
    devmidi::midiinput held;
    held.Open(inputnumber(held, QStringLiteral("mtcsource:mtc")), 1024);
    ASSERT_EQ(held.Lasterror, 0);
    EXPECT_FALSE(w->winopenmidiin(QStringLiteral("mtcsource:mtc")));
    EXPECT_FALSE(w->minopen->lit);
    EXPECT_TRUE(connections(QStringLiteral("other:clock")).isEmpty());
    QTest::qWait(200);
    QStringList lines;
    for (qsizetype r = 0; r < w->login->rows(); ++r)
        lines << w->login->row(r);
    EXPECT_EQ(lines.count(QStringLiteral("Input: Open")), 2);
    EXPECT_FALSE(lines.contains(QStringLiteral("Input: Closed")));
}

// An input device of the program's class, opened with a small buffer.
TEST_F(winports, errorEventsAndTheLossCountersThatInfoShows) {
    QTest::mouseClick(w->kinfo, Qt::LeftButton);
    EXPECT_EQ(boxes.last(), QStringLiteral("0 data blocks lost and 0 events lost."));

    MyWindowsMidiInputMBS small;
    small.list = w->login;
    small.Open(inputnumber(small, QStringLiteral("mtcsource:mtc")), 8);
    ASSERT_EQ(small.Lasterror, 0);
    small.Start();
    ASSERT_TRUE(waitfor([&] { return lastin() == QLatin1String("Input: Open"); }));

    // A long message too big for the buffer: its first 8 bytes, and a lost data block.
    source->send(bytes({0xF0, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7}));
    ASSERT_TRUE(waitfor([&] { return lastin().startsWith(QStringLiteral("Input: Long Error ")); }));
    EXPECT_TRUE(lastin().endsWith(QStringLiteral(" F0 7D 01 02 03 04 05 06 ")))
        << lastin().toStdString();
    // Bytes that are no short message.
    source->send(bytes({0x12, 0xAB}));
    ASSERT_TRUE(waitfor([&] { return lastin().startsWith(QStringLiteral("Input: Error ")); }));
    EXPECT_TRUE(lastin().startsWith(QStringLiteral("Input: Error 12 AB 0 ")))
        << lastin().toStdString();

    QTest::mouseClick(w->kinfo, Qt::LeftButton);
    EXPECT_EQ(boxes.last(), QStringLiteral("1 data blocks lost and 0 events lost."));

    // The event lines' numbers: upper-case hexadecimal without leading zeros.
    small.DeviceError(-1, 0x0A, 0x100, 0);
    EXPECT_EQ(lastin(), QStringLiteral("Input: Error A 100 0 FFFFFFFF"));
    MyWindowsMidiOutputMBS out;
    out.list = w->logout;
    out.DevicePositionCallback();
    EXPECT_EQ(lastout(), QStringLiteral("Output: Position Callback"));
}

TEST_F(winports, thePollingThreadRunsBesideTheDevicesAndStopsWithTheWindow) {
    QPointer<midithread> t = w->midithread1;
    bool finished = false;
    QObject::connect(t, &QThread::finished, [&] { finished = true; });
    t->startthread();
    ASSERT_TRUE(t->isRunning());
    openboth();
    for (int n = 0; n < 20; ++n) {
        // winmidi is replaced while the thread may be idling it.
        w->winRefreshmidi();
        QTest::qWait(5);
    }
    for (int piece : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x61, 0x72})
        source->send(bytes({0xF1, piece}));
    ASSERT_TRUE(waitfor([&] { return m->Mpoz->caption == QLatin1String("01:00:00:00"); }));

    m->close();
    ASSERT_TRUE(waitfor([&] { return t.isNull(); }));
    EXPECT_TRUE(finished);
}

TEST(winthread, theProgramExitsWithStatusZeroWhileThePollingThreadRuns) {
    tempappfolder folder;
    writesettings(folder.file(QStringLiteral("parlent.ini")), {});
    QProcess program;
    program.start(QStringLiteral(PARLENT_THREADEXIT), {folder.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

} // namespace
