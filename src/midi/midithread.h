#pragma once

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class midiio;

// The polling thread of the device-style MIDI layer: every 100 ms it gives the ports window's
// MIDI object its idle call. The program does not start it. It runs until it is stopped, which
// the ports window does when it closes: a thread still running would keep the process alive.
class midithread : public QThread {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds nap{100};

    explicit midithread(midiio* owner);
    // Stops the loop first.
    ~midithread() override;

    // The thread's priority on the scale where 5 is normal, and its stack size (0: the
    // default); used by startthread.
    int Priority = 5;
    unsigned int StackSize = 0;

    // The window it belongs to, and its index (it is no element of a control array).
    midiio* Window() const { return owner_; }
    int Index() const { return -1; }

    void startthread();
    // Ends the loop at once, also in the middle of a sleep, and waits for the thread to end.
    void stop();

    // The run event: the loop.
    void Event_Run();

    // Tests replace the sleep to see it; set while the thread is not running. An empty
    // function restores the real one.
    static std::function<void(std::chrono::milliseconds)>& testsleep();

protected:
    void run() override;

private:
    // Sleeps, waking early when stopped; false once stopped.
    bool sleep(std::chrono::milliseconds d);

    midiio* owner_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false; // guarded by lock_
};
