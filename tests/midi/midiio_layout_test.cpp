// The MIDI ports window as laid out: its window settings and every control.
#include "midi/midiio.h"

#include "common/qvkey.h"
#include "fakemididriver.h"
#include "layouttable.h"
#include "midi/logview.h"
#include "programtest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Gives the program two sources and one destination, so the input popup gets two rows and the
// output popup one. TearDown puts back an empty system so no later test sees these ports.
class portswindowlayout : public programtest {
protected:
    void SetUp() override {
        programtest::SetUp();
        auto midi = std::make_shared<fakemidi>();
        midi->sources = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mtc out")),
                         fakemidi::port(QStringLiteral("keys"), QStringLiteral("out"))};
        midi->destinations = {fakemidi::port(QStringLiteral("synth"), QStringLiteral("in"))};
        installfakemidi(midi);
    }
    void TearDown() override {
        programtest::TearDown();
        installfakemidi(std::make_shared<fakemidi>());
    }
};

// start() passes no saved settings, so the table shows the window as it comes up with no port
// chosen from the settings.
TEST_F(portswindowlayout, looksAsLaidOut) {
    start();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Midi Input and Output Ports"));
    // Size and limits are checked before anything resizes the window, since the table's places
    // assume this size.
    EXPECT_EQ(w->size(), QSize(584, 440));
    EXPECT_EQ(w->minimumSize(), QSize(64, 64));
    EXPECT_EQ(w->maximumSize(), QSize(32000, 32000));
    // The group boxes' titles at 12, every other text in the system font at its own size; the
    // open keys' captions at the size that their height gives.
    constexpr fontspec title{12, false};
    // Bold at 12 pixels; fontof compares a drawn key by the font qvdraw builds from its own
    // settings, not by the widget's font.
    constexpr fontspec key{12, true};
    // The rows may come in any order, but expectlayout also fails for any direct child of the
    // window missing here. A popup's caption is its rows joined with "|", so midiin lists both
    // sources in the order the fake system gave them.
    const std::vector<controlrow> table{
        {"GroupBox1", w->GroupBox1, "QGroupBox", {5, 0, 231, 84}, "Midi Input", title},
        {"midiin", w->midiin, "QComboBox", {20, 23, 207, 20}, "sync:mtc out|keys:out", plain},
        {"minopen", w->minopen, "qvkey", {20, 52, 80, 21}, "open", key},
        {"StaticText1", w->StaticText1, "QLabel", {129, 52, 30, 20}, "MTC", plain},
        {"mtcstr", w->mtcstr, "QLabel", {170, 52, 28, 20}, ":00", plain},
        {"GroupBox2", w->GroupBox2, "QGroupBox", {248, 0, 231, 84}, "Midi Output", title},
        {"moutopen", w->moutopen, "qvkey", {263, 52, 65, 21}, "open", key},
        {"midiout", w->midiout, "QComboBox", {263, 23, 210, 20}, "synth:in", plain},
        {"khide", w->khide, "QPushButton", {487, 410, 80, 20}, "Hide", plain},
        {"eListin", w->eListin, "logview", {5, 90, 572, 152}, "Input Events", plain},
        {"eListout", w->eListout, "logview", {5, 250, 572, 152}, "Output Events", plain},
        {"kclear", w->kclear, "QPushButton", {193, 410, 80, 20}, "Clear", plain},
        {"kinfo", w->kinfo, "QPushButton", {369, 410, 75, 20}, "Info", plain},
        {"PushButton1",
         w->PushButton1,
         "QPushButton",
         {5, 410, 161, 20},
         "Save to midiio.txt",
         plain},
        {"krefresk", w->krefresk, "QPushButton", {487, 4, 87, 20}, "Refresh", plain},
        {"GroupBox4", w->GroupBox4, "QGroupBox", {487, 30, 87, 54}, "TC Source", plain},
        {"tcsource",
         w->tcsource,
         "QComboBox",
         {491, 55, 80, 20},
         "V-Pex|RS-422|USB Midi|Reader",
         plain},
    };
    // Places are taken in the window's coordinates, so a control inside a group box is checked
    // where it sits in the window, not within its box.
    expectlayout(w, table);
    // The open keys are placed lit in light green and take no focus; the frames label is black.
    for (const qvkey* k : {w->minopen, w->moutopen}) {
        EXPECT_EQ(k->litcolor, QColor(128, 255, 128));
        EXPECT_EQ(k->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(w->mtcstr->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

} // namespace
