#pragma once

#include "platform/mididriver.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace midiservice {

// Carries messages that a driver's own thread received over to the user-interface thread.
// The foreign thread stores the messages where the driver can take them (a ring, a locked
// list) and calls wake(); wake() rings the user-interface thread at most once until it has
// taken what is there, so a burst is handed on as one packet list, and the foreign thread never
// waits for the user-interface thread. Made, used (but for wake) and destroyed on the
// user-interface thread.
class delivery {
public:
    // `take` runs on the user-interface thread and returns every whole message stored so far.
    explicit delivery(std::function<QList<QByteArray>()> take);
    // Pending wake-ups are dropped; a delivery in progress (the sink running a nested event loop
    // that destroys the driver) finishes without touching this object again.
    ~delivery();
    delivery(const delivery&) = delete;
    delivery& operator=(const delivery&) = delete;

    void setsink(packetsink sink);
    // From any thread; never blocks, never waits.
    void wake();

private:
    class waker;
    void drain();

    std::function<QList<QByteArray>()> take_;
    packetsink sink_;
    std::atomic<bool> pending_{false};
    bool delivering_ = false;
    bool again_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // A QObject on the user-interface thread that receives the posted wake-ups.
    std::unique_ptr<waker> waker_;
};

} // namespace midiservice
