// The Locate key over the in-memory MIDI system: what goes out, the keys' lights and test mode.
#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/keybd.h"
#include "fakemididriver.h"
#include "keypaddriver.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class locatekey : public ::testing::Test {
protected:
    void SetUp() override {
        delete keybd::existing();
        midisr::lastlocate = QStringLiteral("01:00:00:00");
        midi = std::make_shared<fakemidi>();
        midi->destinations = {fakemidi::port(QStringLiteral("deck"), QStringLiteral("mmc in"))};
        installfakemidi(midi);
        writesettings(folder.file(QStringLiteral("parlent.ini")),
                      {{QStringLiteral("midiout"), QStringLiteral("deck:mmc in")}});
        m = Main::instance();
        // The ticks are taken one at a time below.
        m->Timer1->stop();
    }
    void TearDown() override {
        closewindows();
        installfakemidi(std::make_shared<fakemidi>());
        midisr::lastlocate = QStringLiteral("01:00:00:00");
    }

    tempappfolder folder;
    std::shared_ptr<fakemidi> midi;
    Main* m = nullptr;
};

// A cancelled Locate sends nothing, keeps the last target, and leaves "[]", ">" and Locate
// unlit, whichever was lit before.
TEST_F(locatekey, cancelled) {
    for (int before : {0, 1, 2}) {
        if (before < 2)
            QTest::mouseClick(m->kcmd[static_cast<std::size_t>(before)], Qt::LeftButton);
        else
            m->klocate->setlit(true);
        const qsizetype count = midi->sent.size();
        ASSERT_TRUE(onkeypad(m->klocate, [](keybd& k) {
            EXPECT_EQ(k.poz->caption, QStringLiteral("01:00:00:00"));
            type(k, "3");
            QTest::mouseClick(k.kabort, Qt::LeftButton);
        }));
        EXPECT_EQ(midi->sent.size(), count) << before;
        EXPECT_FALSE(m->kcmd[0]->lit || m->kcmd[1]->lit || m->klocate->lit) << before;
        EXPECT_EQ(midisr::lastlocate, QStringLiteral("01:00:00:00"));
    }
}

// A confirmed Locate sends the target and lights the key; in test mode the position jumps to the
// target and the next tick shows one frame later. Hours past what the message can carry go out
// as the same time of day, which is also where the position lands.
TEST_F(locatekey, confirmed) {
    const struct {
        bool testmode;
        const char* digits; // a whole timecode typed after Reset; none: the preset as it stands
        const char* target;
        QByteArray bytes;
        const char* shown; // after the next tick, in test mode
    } cases[] = {
        {true, "", "01:00:00:00",
         bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x21, 0x00, 0x00, 0x00, 0x00, 0xF7}),
         "01:00:00:01"},
        {false, "10203024", "10:20:30:24",
         bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x2A, 0x14, 0x1E, 0x18, 0x00, 0xF7}),
         nullptr},
        {true, "98000000", "98:00:00:00",
         bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x22, 0x00, 0x00, 0x00, 0x00, 0xF7}),
         "02:00:00:01"},
    };
    for (const auto& c : cases) {
        if (c.testmode != m->ktest->lit)
            QTest::mouseClick(m->ktest, Qt::LeftButton);
        QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
        m->pozfrms = 12345;
        const QString preset = midisr::lastlocate;
        midi->sent.clear();
        ASSERT_TRUE(onkeypad(m->klocate, [&](keybd& k) {
            EXPECT_EQ(k.poz->caption, preset);
            if (*c.digits == '\0') {
                press(k, Qt::Key_Return);
                return;
            }
            QTest::mouseClick(k.BevelButton4, Qt::LeftButton);
            type(k, c.digits);
            confirm(k);
        }));
        EXPECT_EQ(midisr::lastlocate, QString::fromLatin1(c.target));
        EXPECT_EQ(midi->messages(), QList<QByteArray>{c.bytes}) << c.target;
        EXPECT_TRUE(m->klocate->lit);
        EXPECT_FALSE(m->kcmd[0]->lit || m->kcmd[1]->lit);
        if (c.testmode) {
            m->Timer1_Action();
            EXPECT_EQ(m->Mpoz->caption, QString::fromLatin1(c.shown)) << c.target;
        } else {
            EXPECT_EQ(m->pozfrms, 12345) << "without test mode the device reports the position";
        }
    }
}

// With the output closed a confirmed Locate still takes its target and shows the message in the
// output log while the ports window is shown, but sends nothing.
TEST_F(locatekey, confirmedWhileTheOutputIsClosed) {
    QStringList boxes;
    toolkit::testseams().messagebox = [&boxes](const QString& t) { boxes << t; };
    midiio* w = midiio::existing();
    ASSERT_TRUE(w->moutopen->lit);
    QTest::mouseClick(w->moutopen, Qt::LeftButton);
    ASSERT_FALSE(w->moutopen->lit);
    w->show();
    ASSERT_TRUE(onkeypad(m->klocate, [](keybd& k) {
        QTest::mouseClick(k.BevelButton4, Qt::LeftButton);
        type(k, "10203024");
        confirm(k);
    }));
    EXPECT_EQ(midisr::lastlocate, QStringLiteral("10:20:30:24"));
    EXPECT_TRUE(midi->sent.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->logout->row(0),
              QStringLiteral("Output: Long Data F0 7F 7F 06 44 06 01 2A 14 1E 18 00 F7 "));
}

} // namespace
