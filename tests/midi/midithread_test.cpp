#include "midi/midithread.h"

#include "cuelist/Main.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "platform/winmidi.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace {

TEST(pollingthread, withoutAMidiObjectItOnlySleepsInStepsAndStopsWhenTheWindowCloses) {
    tempappfolder folder;
    writesettings(folder.file(QStringLiteral("parlent.ini")), {});
    toolkit::testseams().messagebox = [](const QString&) {};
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

} // namespace
