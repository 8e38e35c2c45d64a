#include "common/config.h"
#include "common/qvkey.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/Options.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The Screen key with the screens that the toolkit is told to report.
class screenkey : public ::testing::Test {
protected:
    void TearDown() override { closewindows(); }
    void start(const QList<QRect>& screens) {
        toolkit::testseams().screens = [screens] { return screens; };
        writesettings(folder.file(QStringLiteral("parlent.ini")),
                      {{QStringLiteral("text_size"), QStringLiteral("20")},
                       {QStringLiteral("text_top"), QStringLiteral("500")}});
        m = Main::instance();
        d = display1::instance();
        d->move(70, 50);
    }
    void press() { QTest::mousePress(m->kscreen, Qt::LeftButton); }
    static int stored(const char* key) { return config::getint(QString::fromLatin1(key)); }

    tempappfolder folder;
    Main* m = nullptr;
    display1* d = nullptr;
};

const QList<QRect> twoscreens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};

TEST_F(screenkey, coversTheSecondScreenAndComesBack) {
    start(twoscreens);
    press();
    EXPECT_TRUE(m->kscreen->lit);
    EXPECT_EQ(stored("display1_left"), 70);
    EXPECT_EQ(stored("display1_top"), 50);
    EXPECT_EQ(d->geometry(), QRect(1280, 0, 1024, 768)) << "the content covers screen 1";
    EXPECT_EQ(d->minimumSize(), QSize(1024, 768)) << "the fixed size gives way";
    EXPECT_EQ(d->bgnd1->geometry(), QRect(20, 500, 984, 60)) << "at the stored position";
    EXPECT_EQ(d->Line1->geometry(), QRect(30, 480, 984, 80));
    Options* o = Options::existing();
    EXPECT_EQ(o->text_top->maximum(), 768 - 80);

    // The position bar stores what it sets while the display covers the second screen.
    o->text_top->setValue(200);
    EXPECT_EQ(stored("text_top"), 200);
    EXPECT_EQ(d->bgnd1->y(), 200);
    EXPECT_EQ(d->Line1->y(), 180);

    press();
    EXPECT_FALSE(m->kscreen->lit);
    EXPECT_EQ(QRect(d->pos(), d->size()), QRect(70, 50, 600, 400));
    EXPECT_EQ(d->maximumSize(), QSize(600, 400));
    EXPECT_EQ(d->bgnd1->geometry(), QRect(20, 200, 560, 60)) << "the text stays where it was";
    EXPECT_EQ(o->text_top->maximum(), 400 - 80);

    // Windowed, the bar moves box and text and stores nothing.
    o->text_top->setValue(150);
    EXPECT_EQ(d->bgnd1->y(), 150);
    EXPECT_EQ(d->Line1->y(), 130);
    EXPECT_EQ(stored("text_top"), 200);
}

// A position low on the tall second screen lies below the windowed display: the bar keeps to
// its shorter range and the box stays in the window, while the stored position is kept for the
// next time on the second screen.
TEST_F(screenkey, aPositionBeyondTheWindowedRangeIsKeptForTheSecondScreen) {
    start(twoscreens);
    press();
    Options::existing()->text_top->setValue(600);
    press();
    EXPECT_EQ(stored("text_top"), 600);
    EXPECT_EQ(d->bgnd1->y(), 400 - 80);
    press();
    EXPECT_EQ(d->bgnd1->y(), 600);
}

TEST_F(screenkey, withOneScreenTheKeyEndsUnlit) {
    start({QRect(0, 0, 1280, 800)});
    // Start-up put the box at the stored 500, as far down as the windowed bar reaches.
    ASSERT_EQ(d->bgnd1->y(), 400 - 60);
    press();
    EXPECT_FALSE(m->kscreen->lit);
    EXPECT_EQ(stored("text_top"), 400 - 60) << "the box's present top";
    EXPECT_EQ(QRect(d->pos(), d->size()), QRect(70, 50, 600, 400)) << "no stored place: it stays";

    config::putconfig(QStringLiteral("display1_left"), 10);
    config::putconfig(QStringLiteral("display1_top"), 20);
    d->bgnd1->move(20, 250);
    press();
    EXPECT_FALSE(m->kscreen->lit);
    EXPECT_EQ(stored("text_top"), 250);
    EXPECT_EQ(QRect(d->pos(), d->size()), QRect(10, 20, 600, 400));
}

TEST_F(screenkey, bringsBackAClosedOptionsWindow) {
    start(twoscreens);
    Options::existing()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Options::existing(), nullptr);
    press();
    ASSERT_NE(Options::existing(), nullptr);
    EXPECT_TRUE(Options::existing()->isVisible());
    EXPECT_EQ(Options::existing()->text_top->maximum(), 768 - 80);
}

} // namespace
