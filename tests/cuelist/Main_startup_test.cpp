#include "cuelist/Main.h"

#include "common/qvkey.h"
#include "display/display1.h"
#include "fakemididriver.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "platform/midiservice.h"
#include "programtest.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

// A driver that lets the test look at the program at the moment a message goes out.
class watchingdriver : public fakedriver {
public:
    watchingdriver(std::shared_ptr<fakemidi> m, std::function<void()> onsend)
        : fakedriver(std::move(m)), onsend_(std::move(onsend)) {}
    int send(const QString& destination, const QByteArray& message) override {
        onsend_();
        return fakedriver::send(destination, message);
    }

private:
    std::function<void()> onsend_;
};

// The program started over a fake MIDI system with a time code source and a device to command.
class lifecycle : public programtest {
protected:
    void SetUp() override {
        programtest::SetUp();
        midi->sources = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mtc out"))};
        midi->destinations = {fakemidi::port(QStringLiteral("sync"), QStringLiteral("mmc in"))};
        midiservice::setdrivermaker([this] {
            return std::make_unique<watchingdriver>(midi, [this] {
                if (onsend)
                    onsend();
            });
        });
    }
    void TearDown() override {
        onsend = nullptr;
        programtest::TearDown();
        installfakemidi(std::make_shared<fakemidi>());
    }

    void startwithports() {
        start({{QStringLiteral("midiin"), QStringLiteral("sync:mtc out")},
               {QStringLiteral("midiout"), QStringLiteral("sync:mmc in")}});
    }

    std::shared_ptr<fakemidi> midi = std::make_shared<fakemidi>();
    std::function<void()> onsend;
};

// The reassembly buffer exists from start-up on, before any input can arrive: the bytes of a
// message whose start was missed are still gathered up to its end and logged.
TEST_F(lifecycle, startUpMakesTheReassemblyBuffer) {
    midisr::resetstate(); // as the process starts: no buffer yet
    startwithports();
    EXPECT_EQ(midisr::sysxmb.size(), midisr::sysxinitsize);
    EXPECT_EQ(midisr::sysxlen, 0);
    midi->receive({bytes({0x7F, 0x06, 0x01, 0xF7})});
    EXPECT_EQ(w->login->row(0).toStdString(), "parsesysx: 7F 06 01 F7 ");
}

// The timer runs from start-up, repeating every 50 ms; in test mode each tick is one frame.
TEST_F(lifecycle, timerRepeatsEveryFiftyMilliseconds) {
    start();
    ASSERT_NE(m->Timer1, nullptr);
    EXPECT_EQ(m->Timer1->interval(), 50);
    EXPECT_FALSE(m->Timer1->isSingleShot());
    EXPECT_TRUE(m->Timer1->isActive());
    m->ktest->setlit(true);
    const std::int32_t from = m->pozfrms;
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->pozfrms >= from + 3; }, 10000))
        << "ticks seen: " << m->pozfrms - from;
}

// Closing the main window closes the display (the open one, or, when the operator closed it
// before, a fresh one made only to be closed) and quits with status 0.
TEST_F(lifecycle, closingMainClosesTheDisplayAndQuits) {
    struct closewatch : QObject {
        int closes = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Close && qobject_cast<display1*>(o))
                ++closes;
            return false;
        }
    };
    for (const bool closedbefore : {false, true}) {
        start();
        ASSERT_NE(display1::existing(), nullptr);
        if (closedbefore) {
            display1::existing()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(display1::existing(), nullptr);
        }
        closewatch watch;
        qApp->installEventFilter(&watch);
        m->close();
        qApp->removeEventFilter(&watch);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(watch.closes, 1) << "closed before: " << closedbefore;
        EXPECT_EQ(display1::existing(), nullptr) << "closed before: " << closedbefore;
        EXPECT_EQ(quits, QList<int>{0});
        quits.clear();
        closewindows();
    }
}

// A transport key is lit, and the other transport keys unlit, by the time its command is sent.
TEST_F(lifecycle, transportKeyIsLitBeforeItsCommandGoesOut) {
    startwithports();
    QList<std::array<bool, 3>> atsend; // Stop, Play, Locate lit
    onsend = [&] { atsend.append({m->kcmd[0]->lit, m->kcmd[1]->lit, m->klocate->lit}); };
    m->klocate->setlit(true);
    QTest::mouseClick(m->kcmd[0], Qt::LeftButton);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    QTest::mouseClick(m->kcmd[1], Qt::LeftButton);
    EXPECT_EQ(atsend, (QList<std::array<bool, 3>>{
                          {true, false, false}, {false, true, false}, {false, true, false}}));
    EXPECT_EQ(midi->sent.size(), 3);
}

} // namespace
