#include "midi/midihost.h"

#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "fakemididriver.h"
#include "midi/midiio.h"
#include "programtest.h"
#include "testutil.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program started over a fake MIDI system whose time code source is the saved input.
class midibinding : public programtest {
protected:
    void SetUp() override {
        programtest::SetUp();
        midi->sources = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mtc out"))};
        installfakemidi(midi);
        start({{QStringLiteral("midiin"), QStringLiteral("sync:mtc out")}});
    }
    void TearDown() override {
        programtest::TearDown();
        installfakemidi(std::make_shared<fakemidi>());
    }

    // The eight quarter frames of 01:00:00:<frame>, each in a packet of its own.
    void quarterframes(int frame) {
        QList<QByteArray> packets;
        for (int d : {frame & 0x0F, 0x10 | (frame >> 4), 0x20, 0x30, 0x40, 0x50, 0x61, 0x72})
            packets << bytes({0xF1, d});
        midi->receive(packets);
    }

    std::shared_ptr<fakemidi> midi = std::make_shared<fakemidi>();
};

// The frames label follows the time code only while the ports window is shown; the position
// follows it always.
TEST_F(midibinding, framesLabelFollowsOnlyWhileThePortsWindowShows) {
    ASSERT_FALSE(w->isVisible());
    ASSERT_EQ(w->mtcstr->text().toStdString(), ":00");
    quarterframes(12);
    EXPECT_EQ(m->Mpoz->caption.toStdString(), "01:00:00:12");
    EXPECT_EQ(w->mtcstr->text().toStdString(), ":00") << "set while the window was hidden";

    m->_OptionsSelectMIDI_Action();
    ASSERT_TRUE(w->isVisible());
    quarterframes(17);
    EXPECT_EQ(m->Mpoz->caption.toStdString(), "01:00:00:17");
    EXPECT_EQ(w->mtcstr->text().toStdString(), ":17");

    w->hide();
    quarterframes(3);
    EXPECT_EQ(m->Mpoz->caption.toStdString(), "01:00:00:03");
    EXPECT_EQ(w->mtcstr->text().toStdString(), ":17");
}

} // namespace
