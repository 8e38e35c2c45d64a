#include "platform/mididelivery.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace midiservice {

namespace {
const QEvent::Type wakeevent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

class delivery::waker : public QObject {
public:
    explicit waker(delivery* owner) : owner_(owner) {}
    void detach() { owner_ = nullptr; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != wakeevent)
            return QObject::event(e);
        if (owner_)
            owner_->drain();
        return true;
    }

private:
    delivery* owner_;
};

delivery::delivery(std::function<QList<QByteArray>()> take)
    : take_(std::move(take)), waker_(std::make_unique<waker>(this)) {}

delivery::~delivery() {
    waker_->detach();
    QCoreApplication::removePostedEvents(waker_.get(), wakeevent);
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
        QCoreApplication::postEvent(waker_.get(), new QEvent(wakeevent));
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
        QCoreApplication::postEvent(waker_.get(), new QEvent(wakeevent));
    }
}

} // namespace midiservice
