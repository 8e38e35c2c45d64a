#include "midi/midithread.h"

#include "cuelist/Main.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "platform/winmidi.h"
#include "programtest.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

TEST(pollingthread, withoutAMidiObjectItOnlySleepsInStepsAndStopsWhenTheWindowCloses) {
    tempappfolder folder;
    writesettings(folder.file(QStringLiteral("parlent.ini")), {});
    toolkit::testseams().messagebox = [](const QString&) {};
    // Closing Main quits; a real quit would end every later modal showing in this process.
    toolkit::testseams().quit = [](int) {};
    std::mutex lock;
    QList<std::chrono::milliseconds> naps;
    struct restore {
        ~restore() {
            closewindows();
            midithread::testsleep() = {};
        }
    } restored;
    midithread::testsleep() = [&](std::chrono::milliseconds d) {
        {
            std::lock_guard<std::mutex> g(lock);
            naps << d;
        }
        QThread::msleep(1);
    };
    const auto count = [&] {
        std::lock_guard<std::mutex> g(lock);
        return naps.size();
    };

    Main* m = Main::instance();
    midiio* w = midiio::existing();
    ASSERT_NE(w, nullptr);
    QPointer<midithread> t = w->midithread1;
    EXPECT_FALSE(t->isRunning()); // the program never starts it
    t->startthread();
    QElapsedTimer timer;
    timer.start();
    while (count() < 5 && timer.elapsed() < 10000)
        QThread::msleep(1);
    ASSERT_GE(count(), 5);
    EXPECT_EQ(w->winmidi, nullptr);
    {
        std::lock_guard<std::mutex> g(lock);
        for (const auto d : naps)
            EXPECT_EQ(d, std::chrono::milliseconds(100));
    }

    m->close();
    timer.restart();
    while (!t.isNull() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(t.isNull());
}

// A MIDI object that counts its idle calls and says when it is released.
class watchedmidi : public devmidi::midisystem {
public:
    explicit watchedmidi(std::function<void()> released = {}) : released_(std::move(released)) {}
    ~watchedmidi() override {
        if (released_)
            released_();
    }
    void Idle() override { idles.fetch_add(1); }

    std::atomic<int> idles{0};

private:
    std::function<void()> released_;
};

// The program with its polling thread on a sleep that returns at once and counts the naps: the
// thread spins, so anything it touches after its window's members are gone shows up.
class threadwindow : public programtest {
protected:
    void SetUp() override {
        programtest::SetUp();
        midithread::testsleep() = [this](std::chrono::milliseconds) { naps.fetch_add(1); };
        start();
        ASSERT_NE(w, nullptr);
        t = w->midithread1;
    }
    void TearDown() override {
        programtest::TearDown();
        midithread::testsleep() = {};
    }

    // Runs the thread until it has idled `midi` a few times.
    void runon(watchedmidi& midi) {
        t->startthread();
        QElapsedTimer timer;
        timer.start();
        while (midi.idles.load() < 3 && timer.elapsed() < 10000)
            QThread::msleep(1);
    }

    std::atomic<int> naps{0};
    QPointer<midithread> t;
};

TEST_F(threadwindow, everyLoopIdlesTheWindowsMidiObject) {
    auto made = std::make_unique<watchedmidi>();
    watchedmidi& midi = *made;
    w->setwinmidi(std::move(made));
    runon(midi);
    ASSERT_GE(midi.idles.load(), 3);
    t->stop();
    // One idle call before each nap; the nap that sees the stop ends the loop.
    EXPECT_EQ(midi.idles.load(), naps.load());
}

TEST_F(threadwindow, closingTheWindowStopsThePollingThreadBeforeItReturns) {
    auto made = std::make_unique<watchedmidi>();
    watchedmidi& midi = *made;
    w->setwinmidi(std::move(made));
    runon(midi);
    ASSERT_TRUE(t->isRunning());
    QPointer<midiio> closed = w;
    w->close();
    ASSERT_FALSE(closed.isNull()); // deleted later, from the event loop
    const bool running = t->isRunning();
    if (running)
        t->stop(); // so that the window's release below stays safe
    EXPECT_FALSE(running);
}

TEST_F(threadwindow, releasingTheWindowStopsThePollingThreadBeforeItsMembersGo) {
    // Shared: a failed assertion leaves the release to the fixture, after this body.
    const auto runningatrelease = std::make_shared<std::optional<bool>>();
    QPointer<midithread> thread = t;
    auto made = std::make_unique<watchedmidi>([runningatrelease, thread] {
        *runningatrelease = thread && thread->isRunning();
        if (**runningatrelease)
            thread->stop(); // so that the rest of the release stays safe
    });
    watchedmidi& midi = *made;
    w->setwinmidi(std::move(made));
    runon(midi);
    ASSERT_TRUE(t->isRunning());
    delete w;
    ASSERT_TRUE(runningatrelease->has_value());
    EXPECT_FALSE(**runningatrelease);
}

} // namespace
