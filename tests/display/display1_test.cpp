/*
 * Checks the display window that Main hands out: how a freshly built one looks, how settexttop and
 * restoretexttop place its box and text, what a resize does, and that closing it yields a new
 * window on the next request. The fixture's freshdisplay closes the current window and flushes
 * deferred deletions so that display1::instance() builds a new window that start-up options have
 * been applied to.
 */
#include "display/display1.h"
#include "display/Options.h"
#include "midi/midiio.h"

#include "common/config.h"
#include "common/qvkey.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class displaywindow : public ::testing::Test {
protected:
    // When Main::instance() gives nothing, d stays null.
    void SetUp() override { d = Main::instance() ? display1::instance() : nullptr; }
    void TearDown() override { closewindows(); }
    // The display as a freshly built window shows it: start-up has applied the stored options
    // to the first one.
    void freshdisplay() {
        d->close();
        // Runs the pending deferred deletions now, so the closed window is gone before instance()
        // is asked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d = display1::instance();
    }
    tempappfolder folder;
    display1* d = nullptr;
};

TEST_F(displaywindow, aNewWindowShowsItsTestText) {
    freshdisplay();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert Display"));
    EXPECT_EQ(d->size(), QSize(600, 400));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d->minimumSize(), d->maximumSize()) << "the operator cannot resize it";
    EXPECT_EQ(d->Line1->text(), QStringLiteral("Test Ll\r\nygq"));
    EXPECT_EQ(d->bgnd1->geometry(), QRect(20, 301, 560, 61));
    EXPECT_EQ(d->Line1->geometry(), QRect(30, 151, 540, 61));

    const QImage shot = d->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(300, 330)), QColor(255, 255, 255));
    // Red text in both lines, centred: red pixels on each side of the middle, in the top and
    // the bottom half of the text control.
    int redleft = 0, redright = 0, redtop = 0, redbottom = 0;
    // These bounds cover exactly Line1's rectangle: rows 151 to 211 (151 + 61) and columns 30 to
    // 569 (30 + 540).
    for (int y = 151; y < 212; ++y) {
        for (int x = 30; x < 570; ++x) {
            const QColor c(shot.pixel(x, y));
            // Counts as red only a pixel that is strongly red with little green or blue, which
            // leaves out the white box and the blue background.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                (x < 300 ? redleft : redright)++;
                (y < 151 + d->Line1->fontMetrics().height() ? redtop : redbottom)++;
            }
        }
    }
    EXPECT_GT(redleft, 0);
    EXPECT_GT(redright, 0);
    EXPECT_GT(redtop, 0);
    EXPECT_GT(redbottom, 0);
}

TEST_F(displaywindow, textTopPlacesBoxAndText) {
    d->Line1->textsize = 24;
    d->settexttop(100);
    EXPECT_EQ(d->bgnd1->y(), 100);
    // The text stands textsize above the box: 100 − 24 = 76.
    EXPECT_EQ(d->Line1->y(), 76);
    // The comma operator calls getint for its lookup and then tests found(), which reports whether
    // the key was present.
    EXPECT_FALSE((config::getint(QStringLiteral("text_top")), config::found()))
        << "not stored while the display is windowed";

    // With the screen key lit, settexttop also writes the value to the config.
    Main::instance()->kscreen->lit = true;
    d->settexttop(120);
    EXPECT_EQ(config::getint(QStringLiteral("text_top")), 120);
    EXPECT_EQ(d->bgnd1->y(), 120);
    EXPECT_EQ(d->Line1->y(), 96);
    Main::instance()->kscreen->lit = false;

    config::initconfig(QStringLiteral("empty"));
    d->Line1->textsize = 0;
    d->restoretexttop();
    // From the "empty" config the box lands at −1, and with textsize 0 the text lands at −1 − 0 =
    // −1.
    EXPECT_EQ(d->bgnd1->y(), -1);
    EXPECT_EQ(d->Line1->y(), -1);
}

TEST_F(displaywindow, aResizeWidensBoxAndTextAndResetsThePositionRange) {
    freshdisplay();
    d->setFixedSize(1024, 768);
    EXPECT_EQ(d->bgnd1->geometry(), QRect(20, 301, 984, 61));
    EXPECT_EQ(d->Line1->geometry(), QRect(30, 151, 984, 61)) << "left edge stays, width follows";
    // The bar's range ends where the box would touch the bottom edge: 768 − 61 = 707.
    EXPECT_EQ(Options::instance()->text_top->maximum(), 768 - 61);
}

TEST_F(displaywindow, closingMakesAFreshWindowNextTime) {
    d->Line1->setText(QStringLiteral("something"));
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(display1::existing(), nullptr);
    EXPECT_EQ(display1::instance()->Line1->text(), QStringLiteral("Test Ll\r\nygq"));
}

} // namespace
