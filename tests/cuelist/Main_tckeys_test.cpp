// The main window's In, Out and Offset keys, driven through the keypad.
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "cuelist/Main.h"
#include "cuelist/qvcue.h"
#include "display/display1.h"
#include "display/keybd.h"
#include "keypaddriver.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class timecodekeys : public ::testing::Test {
protected:
    void SetUp() override {
        delete keybd::existing();
        m = Main::instance();
        toolkit::testseams().controlkey = [this] { return control; };
    }
    void TearDown() override { closewindows(); }

    // Enters a whole timecode from Reset and confirms it.
    static std::function<void(keybd&)> enter(const char* digits) {
        return [digits](keybd& k) {
            QTest::mouseClick(k.BevelButton4, Qt::LeftButton);
            type(k, digits);
            press(k, Qt::Key_Return);
        };
    }

    void setlist(const QList<cuedata>& list) {
        m->listtype = 1;
        m->qarray = list;
        m->qsel = -1;
        m->loadlist(0);
        m->setscrollmax(static_cast<std::int32_t>(list.size()) - 13);
    }

    static cuedata cue(std::int32_t in, std::int32_t out) {
        return timedcue(in, out, QStringLiteral("cue %1").arg(in));
    }

    tempappfolder folder;
    Main* m = nullptr;
    bool control = false;
};

// In and Out: the keypad starts from the key's caption, or from 22:22:22:22 while the control
// key is held; a confirmed entry shows on the key at once, an aborted one leaves it alone.
TEST_F(timecodekeys, inAndOut) {
    for (bool in : {true, false}) {
        qvkey* key = in ? m->tcin : m->tcout;
        qvkey* other = in ? m->tcout : m->tcin;
        control = true;
        ASSERT_TRUE(onkeypad(key, [](keybd& k) {
            EXPECT_EQ(k.poz->caption, QStringLiteral("22:22:22:22"));
            enter("01020304")(k);
        }));
        EXPECT_EQ(key->caption, QStringLiteral("01:02:03:04"));
        EXPECT_TRUE(key->lit);

        control = false;
        ASSERT_TRUE(onkeypad(key, [](keybd& k) {
            EXPECT_EQ(k.poz->caption, QStringLiteral("01:02:03:04"));
            type(k, "59");
            QTest::mouseClick(k.kabort, Qt::LeftButton);
        }));
        EXPECT_EQ(key->caption, QStringLiteral("01:02:03:04"));
        ASSERT_TRUE(onkeypad(key, [](keybd& k) { press(k, Qt::Key_Return); }));
        EXPECT_EQ(key->caption, QStringLiteral("01:02:03:04"));
        EXPECT_EQ(other->caption, QStringLiteral("00:00:00:00"));
        EXPECT_TRUE(key->lit && other->lit);
        key->setcaption(QStringLiteral("00:00:00:00"));
    }
}

// The control key's state comes from the press itself when no test answers for it.
TEST_F(timecodekeys, controlKeyOfThePress) {
    toolkit::testseams().controlkey = nullptr;
    for (bool held : {false, true}) {
        const auto script = [held](keybd& k) {
            EXPECT_EQ(k.poz->caption,
                      held ? QStringLiteral("22:22:22:22") : QStringLiteral("00:00:00:00"));
            press(k, Qt::Key_Escape);
        };
        ASSERT_TRUE(onkeypad(m->tcin, script, held ? Qt::ControlModifier : Qt::NoModifier));
    }
}

// Offset: a confirmed entry shifts every cue by its frame count and lights the key; pressing the
// lit key takes exactly that off again. Zero and cancelled entries move nothing.
TEST_F(timecodekeys, offset) {
    // The last cue runs past midnight once shifted: its texts wrap, its counts do not.
    const QList<cuedata> list = {cue(10, 50), cue(60, 90), cue(2159900, 2159990)};
    setlist(list);

    // The keypad shows what it held last, here the In key's entry, not the Offset key's caption.
    ASSERT_TRUE(onkeypad(m->tcin, enter("01020304")));
    ASSERT_TRUE(onkeypad(m->tcoffset, [](keybd& k) {
        EXPECT_EQ(k.poz->caption, QStringLiteral("01:02:03:04"));
        EXPECT_EQ(k.cursor, 3);
        enter("00001000")(k);
    }));
    EXPECT_EQ(m->tcoffset->caption, QStringLiteral("00:00:10:00"));
    EXPECT_TRUE(m->tcoffset->lit);
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(m->qarray[i].infrms, list[i].infrms + 250);
        EXPECT_EQ(m->qarray[i].outfrms, list[i].outfrms + 250);
        EXPECT_EQ(m->qarray[i].qin, qvsr::frms2str(list[i].infrms + 250));
    }
    EXPECT_EQ(m->qarray[2].qout, QStringLiteral("00:00:09:15"));
    EXPECT_EQ(m->qvcue1[0]->qin, QStringLiteral("00:00:10:10"));

    // Taken back without the keypad: every count and text as before.
    QTest::mouseClick(m->tcoffset, Qt::LeftButton);
    EXPECT_FALSE(keybd::existing()->isVisible());
    EXPECT_FALSE(m->tcoffset->lit);
    EXPECT_EQ(m->tcoffset->caption, QStringLiteral("00:00:00:00"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(m->qarray[i].infrms, list[i].infrms);
        EXPECT_EQ(m->qarray[i].outfrms, list[i].outfrms);
        EXPECT_EQ(m->qarray[i].qin, list[i].qin);
        EXPECT_EQ(m->qarray[i].qout, list[i].qout);
    }
    EXPECT_EQ(m->qvcue1[2]->qout, list[2].qout);

    // A zero entry shows on the key and moves nothing; a cancelled one changes nothing at all.
    ASSERT_TRUE(onkeypad(m->tcoffset, enter("00000000")));
    EXPECT_EQ(m->tcoffset->caption, QStringLiteral("00:00:00:00"));
    EXPECT_FALSE(m->tcoffset->lit);
    ASSERT_TRUE(onkeypad(m->tcoffset, [](keybd& k) {
        type(k, "5");
        press(k, Qt::Key_Escape);
    }));
    EXPECT_EQ(m->tcoffset->caption, QStringLiteral("00:00:00:00"));
    EXPECT_FALSE(m->tcoffset->lit);
    for (qsizetype i = 0; i < list.size(); ++i)
        EXPECT_EQ(m->qarray[i].infrms, list[i].infrms);

    // The largest entry the keypad takes, on and off again.
    ASSERT_TRUE(onkeypad(m->tcoffset, enter("99999999")));
    EXPECT_TRUE(m->tcoffset->lit);
    EXPECT_EQ(m->qarray[0].infrms, 10 + 9061074);
    QTest::mouseClick(m->tcoffset, Qt::LeftButton);
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(m->qarray[i].infrms, list[i].infrms);
        EXPECT_EQ(m->qarray[i].qout, list[i].qout);
    }
}

} // namespace
