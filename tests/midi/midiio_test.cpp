/*
 * Tests the MIDI ports window over the in-memory MIDI system. SetUp builds a fakemidi with two
 * sources and two destinations; a test may change it before starting the program with saved
 * settings through start(). The fixture's `midi` is shared with every driver the program makes, so
 * a test reads from it afterwards what was sent, connected and routed, and sets its error fields
 * beforehand to make the next matching driver call fail. Messages go out through midisr commands,
 * the window's short path and the time code source popup; incoming packet lists are handed in with
 * midi->receive.
 */
#include "midi/midiio.h"

#include "common/config.h"
#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/Options.h"
#include "fakemididriver.h"
#include "midi/logview.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"
#include "programtest.h"
#include "testutil.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program started in a temporary folder over a fake MIDI system.
class portswindow : public programtest {
protected:
    // A test may still change `midi` before start(), because the fake driver reads its port lists
    // from the shared state each time it is asked.
    void SetUp() override {
        programtest::SetUp();
        midi = std::make_shared<fakemidi>();
        midi->sources = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mtc out")),
                         fakemidi::port(QStringLiteral("keys"), QStringLiteral("out"))};
        midi->destinations = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mmc in")),
                              fakemidi::port(QStringLiteral("synth"), QStringLiteral("in"))};
        installfakemidi(midi);
    }
    // An empty system replaces this one, so a later test never sees these ports even if it starts
    // the program again.
    void TearDown() override {
        programtest::TearDown();
        installfakemidi(std::make_shared<fakemidi>());
    }

    // Rows in the log's own order; in the tests below row 0 is the newest line.
    QStringList lines(const midilog& log) const {
        QStringList l;
        for (qsizetype r = 0; r < log.rows(); ++r)
            l << log.row(r);
        return l;
    }
    std::shared_ptr<fakemidi> midi;
};

// The saved output is named in capitals and still opens the row "synth:in": the saved names are
// matched without regard to case.
TEST_F(portswindow, startUpListsPortsAndReopensTheSavedOnesHidden) {
    // An opened port disables its popup: the order of those changes is the order of opening.
    struct watcher : QObject {
        QStringList disabled;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::EnabledChange && qobject_cast<QComboBox*>(o) &&
                !static_cast<QWidget*>(o)->isEnabled())
                disabled << o->objectName();
            return false;
        }
    } order;
    // Installed before start() because the saved ports reopen during start-up, and removed right
    // after, before the filter object goes out of scope.
    qApp->installEventFilter(&order);
    start({{QStringLiteral("midiout"), QStringLiteral("SYNTH:IN")},
           {QStringLiteral("midiin"), QStringLiteral("sync:mtc out")}});
    qApp->removeEventFilter(&order);
    EXPECT_EQ(order.disabled, (QStringList{QStringLiteral("midiout"), QStringLiteral("midiin")}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Midi Input and Output Ports"));
    EXPECT_EQ(w->size(), QSize(584, 440));
    // The names the program handed to open, createinput and createoutput.
    EXPECT_EQ(midi->clientname, QStringLiteral("CoreMIDI"));
    EXPECT_EQ(midi->inportname, QStringLiteral("inport"));
    EXPECT_EQ(midi->outportname, QStringLiteral("outport"));
    EXPECT_EQ(w->midiin->count(), 2);
    EXPECT_EQ(w->midiin->itemText(0), QStringLiteral("sync:mtc out"));
    EXPECT_EQ(w->midiout->itemText(1), QStringLiteral("synth:in"));
    // Both reopened and lit without the operator; the popups still show row 0.
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_TRUE(w->minopen->lit);
    EXPECT_EQ(w->minopen->caption, QStringLiteral("open"));
    EXPECT_FALSE(w->midiout->isEnabled());
    EXPECT_FALSE(w->midiin->isEnabled());
    // The popup's current row stays 0 while row 1's destination is open: the open port is held in
    // maccurrentdest, not read back from the popup.
    EXPECT_EQ(w->midiout->currentIndex(), 0);
    EXPECT_EQ(w->maccurrentdest->fullname(), QStringLiteral("synth:in"));
    EXPECT_EQ(midi->connected, QList<QString>{QStringLiteral("sync:mtc out")});
    // Each log holds one line with result 0; the output's link is logged under the name
    // connectSource as well.
    EXPECT_EQ(lines(*w->login), QStringList{QStringLiteral("inport.connectSource 0")});
    EXPECT_EQ(lines(*w->logout), QStringList{QStringLiteral("outport.connectSource 0")});
    // One driver alive after start-up: both ports were made on a single client.
    EXPECT_EQ(midi->clientsalive, 1);
}

// A row names the port itself, also on the input side; of equal rows an open takes the last.
TEST_F(portswindow, rowTextsAndTheLastOfEqualRows) {
    // Rows 2 and 3 differ only in case. A row shows client:name, and row 3 gets a fullname of its
    // own on each side below, so the test can tell which of the twins an open picked.
    const QList<midiservice::portinfo> ports = {
        fakemidi::port(QString(), QStringLiteral("bare")),
        fakemidi::port(QStringLiteral("deck"), QStringLiteral("play")),
        fakemidi::port(QStringLiteral("twin"), QStringLiteral("in")),
        fakemidi::port(QStringLiteral("TWIN"), QStringLiteral("IN")),
    };
    midi->destinations = ports;
    midi->sources = ports;
    midi->destinations[3].fullname = QStringLiteral("TWIN:IN#out");
    midi->sources[3].fullname = QStringLiteral("TWIN:IN#in");
    start({{QStringLiteral("midiout"), QStringLiteral("twin:in")},
           {QStringLiteral("midiin"), QStringLiteral("Twin:In")}});
    for (const QComboBox* popup : {w->midiout, w->midiin}) {
        // An empty client still gets its colon, so the bare port shows as ":bare".
        EXPECT_EQ(popup->itemText(0), QStringLiteral(":bare"));
        EXPECT_EQ(popup->itemText(1), QStringLiteral("deck:play"));
        EXPECT_EQ(popup->itemText(3), QStringLiteral("TWIN:IN"));
    }
    EXPECT_EQ(w->maccurrentdest->fullname(), QStringLiteral("TWIN:IN#out"));
    EXPECT_EQ(w->maccurrentsource->fullname(), QStringLiteral("TWIN:IN#in"));
    // The saved "twin:in" and "Twin:In" each match rows 2 and 3 without regard to case, and both
    // sides open row 3, the last of the equal rows.
    EXPECT_EQ(midi->connected, QList<QString>{QStringLiteral("TWIN:IN#in")});
    EXPECT_EQ(midi->routed, QStringLiteral("TWIN:IN#out"));
}

TEST_F(portswindow, keysOpenCloseAndStore) {
    start();
    EXPECT_FALSE(w->minopen->lit);
    // Row 1 of the input popup is "keys:out".
    w->midiin->setCurrentIndex(1);
    QTest::mouseClick(w->minopen, Qt::LeftButton);
    EXPECT_TRUE(w->minopen->lit);
    // Opening stores the row's text under midiin at once.
    EXPECT_EQ(config::getstring(QStringLiteral("midiin")), QStringLiteral("keys:out"));
    QTest::mouseClick(w->minopen, Qt::LeftButton);
    EXPECT_FALSE(w->minopen->lit);
    // Closing enables the popup again so another row can be chosen.
    EXPECT_TRUE(w->midiin->isEnabled());
    // Closing stores nothing: the next start reopens the same input.
    EXPECT_EQ(config::getstring(QStringLiteral("midiin")), QStringLiteral("keys:out"));

    // An open output is linked to its destination at once, before anything is sent; closing
    // takes the link down, and the next open links the next one.
    w->midiout->setCurrentIndex(0);
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_EQ(config::getstring(QStringLiteral("midiout")), QStringLiteral("sync:mmc in"));
    EXPECT_EQ(midi->routed, QStringLiteral("sync:mmc in"));
    EXPECT_TRUE(midi->sent.isEmpty());
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    EXPECT_FALSE(w->moutopen->lit);
    // Closing forgets the destination, and the fake's link reads empty afterwards.
    EXPECT_EQ(w->maccurrentdest, nullptr);
    EXPECT_EQ(midi->routed, QString());
    w->midiout->setCurrentIndex(1);
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    EXPECT_EQ(midi->routed, QStringLiteral("synth:in"));

    // A link that cannot be made is logged with its number; the output still counts as open.
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    // The fake keeps reporting -9 for every link from here on in this test.
    midi->routeerror = -9;
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("outport.connectSource -9"));
}

// Closing the input stores nothing, so a restart opens the same input again; the saved output
// comes back linked, with nothing sent on it.
TEST_F(portswindow, aRestartReopensAClosedInputAndLinksTheOutput) {
    start({{QStringLiteral("midiin"), QStringLiteral("keys:out")},
           {QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    ASSERT_TRUE(w->minopen->lit);
    QTest::mouseClick(w->minopen, Qt::LeftButton);
    ASSERT_FALSE(w->minopen->lit);
    // closewindows() ends the program; Main::instance() then starts it again over the same shared
    // fake, with the settings stored so far.
    closewindows();
    // Cleared so that only the restart's connections are counted.
    midi->connected.clear();
    m = Main::instance();
    w = midiio::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->minopen->lit);
    EXPECT_EQ(midi->connected, QList<QString>{QStringLiteral("keys:out")});
    EXPECT_TRUE(w->moutopen->lit);
    EXPECT_EQ(midi->routed, QStringLiteral("synth:in"));
    EXPECT_TRUE(midi->sent.isEmpty());
}

TEST_F(portswindow, keysWithoutRowsAsk) {
    midi->sources.clear();
    midi->destinations.clear();
    // The saved output names a port the empty system lacks, so nothing opens and the popup has no
    // current row, -1.
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    EXPECT_EQ(w->midiout->count(), 0);
    EXPECT_EQ(w->midiout->currentIndex(), -1);
    EXPECT_FALSE(w->moutopen->lit);
    // A click on either open key with no row asks for one; the boxes come in the order of the
    // clicks.
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    QTest::mouseClick(w->minopen, Qt::LeftButton);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Please select an output device."),
                                  QStringLiteral("Please select an input device.")}));
    // Logged while shown, sent nowhere.
    w->show();
    // With no output open the command only reaches the output log, because the window is shown.
    midisr::midicmd1(1);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("Output: Long Data F0 7F 7F 06 01 F7 "));
    EXPECT_TRUE(midi->sent.isEmpty());
}

TEST_F(portswindow, sentMessagesAreLoggedOnlyWhileShown) {
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    // Taken while hidden: the command sent next must add no row.
    const qsizetype before = w->logout->rows();
    midisr::midicmd1(3);
    EXPECT_EQ(w->logout->rows(), before);
    w->show();
    midisr::midicmd1(1);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("Output: Long Data F0 7F 7F 06 01 F7 "));
    // Both commands went out, the hidden one too: logging depends on the window being shown,
    // sending on the output being open.
    ASSERT_EQ(midi->sent.size(), 2);
    EXPECT_EQ(midi->sent[0].first, QStringLiteral("synth:in"));
    // sent[0] is the hidden midicmd1(3), whose byte after 06 is 02, while midicmd1(1)'s is 01.
    EXPECT_EQ(midi->sent[0].second, bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}));
}

// The box shows the failed send's own number.
TEST_F(portswindow, failedSendShowsTheErrorAndKeepsTheOutputOpen) {
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    // Each send reports the error set just before it, and the box pairs that number with a text: 7
    // gives "7: Output unknown", 1 gives "1: Output In Use".
    midi->senderror = 7;
    midisr::midicmd1(1);
    midi->senderror = 1;
    midisr::midicmd1(3);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("7: Output unknown"),
                                  QStringLiteral("1: Output In Use")}));
    EXPECT_TRUE(w->moutopen->lit);
}

// The short path: logged while shown, sent while the output is open; a packet list that cannot
// be built is reported and the send is still tried.
TEST_F(portswindow, shortMessages) {
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    const QByteArray noteon = bytes({0x90, 0x3C, 0x40});
    // While hidden the message is sent but not logged, so row 0 is still the link line from
    // start-up.
    w->outshort(noteon);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("outport.connectSource 0"));
    w->show();
    w->outshort(noteon);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("Output: Short Data 90 3C 40 "));
    ASSERT_EQ(midi->messages(), (QList<QByteArray>{noteon, noteon}));
    EXPECT_EQ(midi->sent[0].first, QStringLiteral("synth:in"));
    EXPECT_TRUE(boxes.isEmpty()) << boxtext();

    // An empty message cannot be made into a packet list: a box says "packs bad" and the log gets
    // the header with no bytes.
    w->outshort(QByteArray());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("packs bad")});
    EXPECT_EQ(w->logout->row(0), QStringLiteral("Output: Short Data "));
    EXPECT_EQ(midi->sent.size(), 2);

    // With the output closed the message is still logged, since the window is shown, but no longer
    // sent.
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    w->outshort(noteon);
    EXPECT_EQ(midi->sent.size(), 2);
    EXPECT_EQ(w->logout->row(0), QStringLiteral("Output: Short Data 90 3C 40 "));
}

TEST_F(portswindow, timecodeSourceChoices) {
    // tcsource 2 is put back into the popup before the output opens, so none of its messages reach
    // the device.
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")},
           {QStringLiteral("tcsource"), QStringLiteral("2")}});
    // Restored at start-up before the output opened: nothing reached the device.
    EXPECT_EQ(w->tcsource->currentIndex(), 2);
    EXPECT_TRUE(midi->sent.isEmpty());

    // Each case gives the popup row chosen and the messages the fake must see, in order: row 1
    // sends six, rows 3 and 0 two each, every pair ending in F0 7E 7F 07 00 F7.
    const struct {
        int index;
        QList<QByteArray> sent;
    } cases[] = {
        {1,
         {bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x01, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x04, 0x00, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x0A, 0x00, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7})}},
        {3,
         {bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x03, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7})}},
        {0,
         {bytes({0xF0, 0x7E, 0x7F, 0x05, 0x02, 0x01, 0x00, 0x00, 0xF7}),
          bytes({0xF0, 0x7E, 0x7F, 0x07, 0x00, 0xF7})}},
        // No chosen row: nothing sent, nothing stored.
        {-1, {}},
    };
    for (const auto& c : cases) {
        midi->sent.clear();
        // Setting the index runs the popup's change at once, so the fake and the settings can be
        // read right after.
        w->tcsource->setCurrentIndex(c.index);
        EXPECT_EQ(midi->messages(), c.sent) << c.index;
        // Row -1 stores nothing, so it is not checked here.
        if (c.index >= 0) {
            EXPECT_EQ(config::getint(QStringLiteral("tcsource")), c.index);
        }
    }
    // The -1 case left stored the 0 from the case before it.
    EXPECT_EQ(config::getint(QStringLiteral("tcsource")), 0);
}

TEST_F(portswindow, receivedMidiMovesThePositionAndFillsTheInputLog) {
    start({{QStringLiteral("midiin"), QStringLiteral("sync:mtc out")}});
    w->show();
    QList<QByteArray> packets;
    // Eight quarter frames: 0x61 sets the hours' low nibble to 1, 0x72 carries the rate, and every
    // other piece carries 0, so the position becomes 01:00:00:00.
    for (int d : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x61, 0x72})
        packets << bytes({0xF1, d});
    // A note off and a clock byte follow in the same list; the clock is logged last, so it ends up
    // as row 0.
    packets << bytes({0x80, 0x3C, 0x40}) << bytes({0xF8});
    midi->receive(packets);
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("01:00:00:00"));
    EXPECT_EQ(w->mtcstr->text(), QStringLiteral(":00"));
    EXPECT_EQ(w->login->row(0), QStringLiteral("realtime: F8 "));
    EXPECT_EQ(w->login->row(1), QStringLiteral("note off: 80 3C 40 "));

    // A closed input stays connected: its time code still moves the position.
    QTest::mouseClick(w->minopen, Qt::LeftButton);
    EXPECT_FALSE(w->minopen->lit);
    // A full-frame message carries the whole time at once: 0x21 holds the rate in its upper bits
    // and hour 1, then 02, 03 and 04 give 01:02:03:04.
    midi->receive({bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7})});
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("01:02:03:04"));

    // Hidden: the input log still fills, the frames label stays.
    w->hide();
    // Only the frames label depends on the window being shown; the input log fills while hidden
    // too.
    midi->receive({bytes({0xB0, 0x07, 0x64})});
    EXPECT_EQ(w->login->row(0), QStringLiteral("control change: B0 07 64 "));
}

TEST_F(portswindow, refreshKeepsKeysAndMakesOneNewClient) {
    start({{QStringLiteral("midiin"), QStringLiteral("sync:mtc out")},
           {QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    // Added after start-up, so only the refresh's new listing shows it: three input rows.
    midi->sources << fakemidi::port(QStringLiteral("late"), QStringLiteral("clock"));
    QTest::mouseClick(w->krefresk, Qt::LeftButton);
    // The refresh makes a second client and the first one is destroyed, so the fake counts two
    // made and one alive.
    EXPECT_EQ(midi->clientsmade, 2);
    EXPECT_EQ(midi->clientsalive, 1);
    EXPECT_EQ(w->midiin->count(), 3);
    EXPECT_TRUE(w->minopen->lit);
    EXPECT_FALSE(w->midiin->isEnabled());
    // The new input port is connected to nothing until the input is opened again.
    EXPECT_EQ(midi->connected.size(), 1);
    // The open output's new port is linked to the remembered destination, which still sends.
    EXPECT_EQ(midi->routed, QStringLiteral("synth:in"));
    // A command after the refresh reaches the remembered destination over the new client.
    midisr::midicmd1(1);
    ASSERT_EQ(midi->sent.size(), 1);
    EXPECT_EQ(midi->sent[0].first, QStringLiteral("synth:in"));
}

TEST_F(portswindow, noClientQuits) {
    midi->noclient = true;
    start();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Couldn't create a MIDI Client...")});
    // `quits` holds a single 0, and the popups stay empty because no listing was made.
    EXPECT_EQ(quits, QList<int>{0});
    EXPECT_EQ(w->midiin->count(), 0);
}

TEST_F(portswindow, portsThatCannotBeMadeAreReported) {
    // Each failing port creation gets a box with its number, output first; the listing still goes
    // on, so the input popup has both rows.
    midi->outputerror = -5;
    midi->inputerror = -6;
    start();
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("MidiClient MBS Init failed: -5"),
                                  QStringLiteral("MidiClient MBS Init failed: -6")}));
    EXPECT_EQ(w->midiin->count(), 2);
}

TEST_F(portswindow, clearSaveInfoAndResize) {
    start();
    const QString file = folder.file(QStringLiteral("midiio.txt"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    // With empty logs the file holds only the two banner lines.
    EXPECT_EQ(readfile(file), "***************** Midi In ***********************\n"
                              "***************** Midi Out ***********************\n");
    w->inputline(QStringLiteral("older in"));
    w->inputline(QStringLiteral("newer in"));
    w->outputline(QStringLiteral("out"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    // Lines are saved in the log's order, newest first.
    EXPECT_EQ(readfile(file), "***************** Midi In ***********************\n"
                              "newer in\nolder in\n"
                              "***************** Midi Out ***********************\n"
                              "out\n");
    // Clearing empties both logs, and later lines still arrive as usual.
    QTest::mouseClick(w->kclear, Qt::LeftButton);
    EXPECT_EQ(w->login->rows(), 0);
    EXPECT_EQ(w->logout->rows(), 0);
    w->inputline(QStringLiteral("only"));
    EXPECT_EQ(lines(*w->login), QStringList{QStringLiteral("only")});

    QTest::mouseClick(w->kinfo, Qt::LeftButton);
    // Info reports lost data blocks and events; nothing was lost here.
    EXPECT_EQ(boxes.last(), QStringLiteral("0 data blocks lost and 0 events lost."));

    w->show();
    // Widening by 116 pixels widens both lists by the same 116, from 572 to 688, while their
    // places and heights stay.
    w->resize(700, 440);
    EXPECT_EQ(w->eListin->geometry(), QRect(5, 90, 688, 152));
    EXPECT_EQ(w->eListout->geometry(), QRect(5, 250, 688, 152));

    // Hide only hides the window; the log keeps its line.
    QTest::mouseClick(w->khide, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(*w->login), QStringList{QStringLiteral("only")});
}

TEST_F(portswindow, anUnwritableLogFileIsReportedAndChangesNothing) {
    start();
    // A folder where the file should be: it cannot be replaced.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("midiio.txt")));
    w->inputline(QStringLiteral("kept"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("midiio.txt")));
    EXPECT_EQ(lines(*w->login), QStringList{QStringLiteral("kept")});
}

TEST_F(portswindow, transportKeys) {
    start({{QStringLiteral("midiout"), QStringLiteral("synth:in")}});
    // The transport keys light one at a time: lighting one puts out the other and Locate. Pressing
    // a lit key again still sends its command, which gives the third message.
    m->klocate->setlit(true);
    QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
    EXPECT_TRUE(m->kcmd[0]->lit);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    EXPECT_TRUE(m->kcmd[1]->lit);
    EXPECT_FALSE(m->kcmd[0]->lit);
    EXPECT_FALSE(m->klocate->lit);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    EXPECT_TRUE(m->kcmd[1]->lit);
    EXPECT_EQ(midi->messages(), (QList<QByteArray>{bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}),
                                                   bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}),
                                                   bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7})}));
}

TEST_F(portswindow, selectMidiShowsTheWindowAndClosingMainClosesIt) {
    start();
    m->_OptionsSelectMIDI_Action();
    EXPECT_TRUE(w->isVisible());
    // Closing Main deletes the ports window once deferred deletes run, and with it the driver,
    // leaving no client alive.
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(midiio::existing(), nullptr);
    EXPECT_EQ(midi->clientsalive, 0);
}

} // namespace
