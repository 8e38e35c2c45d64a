/*
 * Runs the polling loop of the thread: run calls Event_Run, which gives the owner one idlewinmidi
 * call and then sleeps for nap, over and over until stop sets stopping_ under lock_ and wakes the
 * sleep. startthread clears the flag before starting, so a stopped thread can be started again.
 */
#include "midi/midithread.h"

#include "midi/midiio.h"

midithread::midithread(midiio* owner) : QThread(owner), owner_(owner) {}

midithread::~midithread() {
    stop();
}

std::function<void(std::chrono::milliseconds)>& midithread::testsleep() {
    static std::function<void(std::chrono::milliseconds)> f;
    return f;
}

void midithread::startthread() {
    if (isRunning())
        return;
    {
        std::lock_guard<std::mutex> g(lock_);
        stopping_ = false;
    }
    setStackSize(StackSize);
    // Maps the 5-is-normal scale onto Qt's three levels: for example 3 gives LowPriority and 7
    // gives HighPriority.
    start(Priority < 5   ? QThread::LowPriority
          : Priority > 5 ? QThread::HighPriority
                         : QThread::NormalPriority);
}

void midithread::stop() {
    {
        std::lock_guard<std::mutex> g(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    wait();
}

void midithread::run() {
    Event_Run();
}

void midithread::Event_Run() {
    do {
        owner_->idlewinmidi();
    } while (sleep(nap));
}

bool midithread::sleep(std::chrono::milliseconds d) {
    // With a test sleep set, the flag is read only after it returns, so a stop made during it
    // still ends the loop.
    if (const auto& seam = testsleep()) {
        seam(d);
        std::lock_guard<std::mutex> g(lock_);
        return !stopping_;
    }
    std::unique_lock<std::mutex> g(lock_);
    // The predicate is checked under the lock, so a stop that comes before the wait starts is not
    // missed; true from wait_for means stopped, hence the negation.
    return !wake_.wait_for(g, d, [this] { return stopping_; });
}
