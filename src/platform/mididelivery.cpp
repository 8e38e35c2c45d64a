#include "platform/mididelivery.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace midiservice {

// Wakes the user-interface thread through an eventfd that its event loop watches. Ringing it is
// one non-blocking write: no lock and no allocation on the foreign thread, which may be JACK's
// process thread, where a late cycle loses MIDI.
class delivery::waker : public QObject {
public:
    explicit waker(delivery* owner)
        : owner_(owner), fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
          notifier_(fd_, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            std::uint64_t count = 0;
            while (read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
            }
            if (owner_)
                owner_->drain();
        });
    }
    ~waker() override {
        notifier_.setEnabled(false);
        if (fd_ >= 0)
            close(fd_);
    }
    waker(const waker&) = delete;
    waker& operator=(const waker&) = delete;

    void detach() {
        owner_ = nullptr;
        notifier_.setEnabled(false);
    }
    void ring() {
        const std::uint64_t one = 1;
        // Only a counter about to overflow could refuse this, and then a wake-up is pending.
        [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
    }

private:
    delivery* owner_;
    int fd_;
    QSocketNotifier notifier_;
};

delivery::delivery(std::function<QList<QByteArray>()> take)
    : take_(std::move(take)), waker_(std::make_unique<waker>(this)) {}

delivery::~delivery() {
    waker_->detach();
    // The sink may destroy the driver from inside a delivery; the waker is still in its event
    // handler then, so it goes later.
    if (delivering_)
        waker_.release()->deleteLater();
}

void delivery::setsink(packetsink sink) {
    sink_ = std::move(sink);
}

void delivery::wake() {
    if (!pending_.exchange(true, std::memory_order_acq_rel))
        waker_->ring();
}

void delivery::drain() {
    if (delivering_) {
        // A nested event loop inside the sink: the handler of the previous list has not
        // finished, so this list waits until it has.
        again_ = true;
        return;
    }
    // Cleared before taking, so what arrives from now on brings a wake-up of its own.
    pending_.store(false, std::memory_order_release);
    const QList<QByteArray> packets = take_();
    if (packets.isEmpty() || !sink_)
        return;
    delivering_ = true;
    const std::weak_ptr<bool> alive = alive_;
    const packetsink sink = sink_;
    sink(packets);
    if (alive.expired())
        return;
    delivering_ = false;
    if (again_) {
        again_ = false;
        pending_.store(true, std::memory_order_release);
        waker_->ring();
    }
}

} // namespace midiservice
