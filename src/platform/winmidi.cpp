#include "platform/winmidi.h"

#include "platform/rtfailure.h"

#include "platform/jackdriver.h"
#include "platform/mididelivery.h"

#include <QList>
#include <QSet>

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devmidi {

namespace {

// Every RtMidi object of the layer is a client of its own under this name; the server numbers
// the later ones.
const std::string clientname = "winmidi";
const std::string inputportname = "input";
const std::string outputportname = "output";

// Events waiting for the user-interface thread; beyond this it has fallen too far behind.
constexpr std::size_t queuelimit = 1 << 14;

std::int64_t nowns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

enum class kind : char { open, close, data, longdata, error, longerror, datasent };

// A device object as the hub sees it: where its events are raised.
struct target {
    virtual ~target() = default;
    virtual void raise(kind k, std::int32_t time, const QByteArray& data) = 0;
};

// What all objects of the layer share: the listing clients, which devices are held and which
// ports are ours, the loss counters, and the queue of events to the user-interface thread.
class hub : public std::enable_shared_from_this<hub> {
public:
    hub()
        : api_(midiservice::jackdriver::serverrunning() ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA) {
        delivery_.setsink([this](const QList<QByteArray>& events) { deliver(events); });
    }
    hub(const hub&) = delete;
    hub& operator=(const hub&) = delete;

    // The live hub, or a new one. User-interface thread.
    static std::shared_ptr<hub> get() {
        static std::weak_ptr<hub> live;
        std::shared_ptr<hub> h = live.lock();
        if (!h) {
            h = std::make_shared<hub>();
            live = h;
        }
        return h;
    }

    RtMidi::Api api() const { return api_; }

    // The ports an input can receive from and an output can send to, ours included; false in
    // `ok` when the MIDI system gives no list.
    QList<QString> rawinputs(bool* ok = nullptr) { return names(lister(inlister_), ok); }
    QList<QString> rawoutputs(bool* ok = nullptr) { return names(lister(outlister_), ok); }
    // The same without our own devices' ports: the devices.
    QList<QString> inputs(bool* ok = nullptr) { return others(rawinputs(ok)); }
    QList<QString> outputs(bool* ok = nullptr) { return others(rawoutputs(ok)); }

    // Lists the names of an RtMidi object's ports.
    QList<QString> names(RtMidi* api, bool* ok = nullptr) {
        QList<QString> result;
        const bool listed = api && listfail_.attempt([&] {
            const unsigned int count = api->getPortCount();
            for (unsigned int i = 0; i < count; ++i)
                result << QString::fromStdString(api->getPortName(i));
        });
        if (ok)
            *ok = listed;
        return listed ? result : QList<QString>();
    }

    // The ports that an open made: new since `before`, and named as the device's port. RtMidi
    // does not tell the name the server gave its client.
    QList<QString> madeports(const QList<QString>& before, const QList<QString>& after,
                             const std::string& portname) {
        const QString suffix = QLatin1Char(':') + QString::fromStdString(portname);
        QList<QString> made;
        for (const QString& name : after)
            if (!before.contains(name) && name.contains(suffix))
                made << name;
        own_.unite(QSet<QString>(made.begin(), made.end()));
        return made;
    }
    void forget(const QList<QString>& ports) {
        for (const QString& p : ports)
            own_.remove(p);
    }

    QSet<QString> heldinputs, heldoutputs;
    std::atomic<std::uint64_t> datalost{0};
    std::atomic<std::uint64_t> eventslost{0};

    std::uint64_t enrol(target* t) {
        targets_[nextserial_] = t;
        return nextserial_++;
    }
    void leave(std::uint64_t serial) { targets_.erase(serial); }

    // Queues an event for the user-interface thread. Any thread; never waits for that thread.
    void post(std::uint64_t serial, kind k, std::int32_t time, const unsigned char* bytes,
              std::size_t n) {
        QByteArray packed(static_cast<qsizetype>(headersize + n), '\0');
        char* p = packed.data();
        std::memcpy(p, &serial, sizeof serial);
        p[sizeof serial] = static_cast<char>(k);
        std::memcpy(p + sizeof serial + 1, &time, sizeof time);
        if (n > 0)
            std::memcpy(p + headersize, bytes, n);
        {
            std::lock_guard<std::mutex> g(lock_);
            if (queue_.size() >= queuelimit) {
                eventslost.fetch_add(1);
                return;
            }
            queue_.push_back(std::move(packed));
        }
        delivery_.wake();
    }

    void wake() { delivery_.wake(); }

private:
    static constexpr std::size_t headersize = sizeof(std::uint64_t) + 1 + sizeof(std::int32_t);

    template <typename T> RtMidi* lister(std::unique_ptr<T>& api) {
        if (!api) {
            std::unique_ptr<T> made;
            if (listfail_.attempt([&] {
                    made = std::make_unique<T>(api_, clientname);
                    made->setErrorCallback(&midiservice::rtfailure::onerror, &listfail_);
                }))
                api = std::move(made);
        }
        return api.get();
    }

    QList<QString> others(QList<QString> names) const {
        names.removeIf([this](const QString& n) { return own_.contains(n); });
        return names;
    }

    QList<QByteArray> take() {
        std::lock_guard<std::mutex> g(lock_);
        QList<QByteArray> events(queue_.begin(), queue_.end());
        queue_.clear();
        return events;
    }

    // One event at a time; a handler may release any device, so each is looked up afresh.
    void deliver(const QList<QByteArray>& events) {
        // A handler may also release the last object, and with it the hub.
        const std::shared_ptr<hub> keep = shared_from_this();
        for (const QByteArray& e : events) {
            std::uint64_t serial = 0;
            std::int32_t time = 0;
            std::memcpy(&serial, e.constData(), sizeof serial);
            const auto k = static_cast<kind>(e.at(sizeof serial));
            std::memcpy(&time, e.constData() + sizeof serial + 1, sizeof time);
            const auto t = targets_.find(serial);
            if (t != targets_.end())
                t->second->raise(k, time, e.mid(static_cast<qsizetype>(headersize)));
        }
    }

    const RtMidi::Api api_;
    // Warnings count: a device number out of range or a missing server fails the call.
    midiservice::rtfailure listfail_{true};
    std::unique_ptr<RtMidiIn> inlister_;
    std::unique_ptr<RtMidiOut> outlister_;
    QSet<QString> own_; // full names of our devices' ports
    std::unordered_map<std::uint64_t, target*> targets_;
    std::uint64_t nextserial_ = 1;
    std::mutex lock_;
    std::deque<QByteArray> queue_; // guarded by lock_
    // After what its callbacks use, so that it goes first.
    midiservice::delivery delivery_{[this] { return take(); }};
};

midisystem::midisystem() : hub_(hub::get()) {}

midisystem::~midisystem() = default;

namespace {

// A listing's device by number; errnodevice when there is none.
deviceinfo pickdevice(const QList<QString>& devices, int index, std::int32_t& error) {
    error = index >= 0 && index < devices.size() ? 0 : errnodevice;
    return {error == 0 ? devices[index] : QString()};
}

} // namespace

int midisystem::NumberOfMidiInputDevices() {
    bool ok = false;
    const int n = static_cast<int>(hub_->inputs(&ok).size());
    Lasterror = ok ? 0 : errnosystem;
    return n;
}

deviceinfo midisystem::InputDevice(int index) {
    return pickdevice(hub_->inputs(), index, Lasterror);
}

int midisystem::NumberOfMidiOutputDevices() {
    bool ok = false;
    const int n = static_cast<int>(hub_->outputs(&ok).size());
    Lasterror = ok ? 0 : errnosystem;
    return n;
}

deviceinfo midisystem::OutputDevice(int index) {
    return pickdevice(hub_->outputs(), index, Lasterror);
}

void midisystem::Idle() {
    hub_->wake();
}

std::uint64_t midisystem::DataLost() const {
    return hub_->datalost.load();
}

std::uint64_t midisystem::EventsLost() const {
    return hub_->eventslost.load();
}

namespace {

// The RtMidi number of a port by its full name; -1 when it is not there.
int rtindex(hub& h, RtMidi& api, const QString& name) {
    return static_cast<int>(h.names(&api).indexOf(name));
}

// Opens device number deviceid of one direction on a new RtMidi object (RtMidiIn for an
// input, RtMidiOut for an output) made with setup, and fills into, device and ports. 0, or the
// error number; `request` is an error of the caller's request itself, reported once the device
// is known to exist.
template <typename Rt, typename Setup>
std::int32_t opendevice(hub& h, midiservice::rtfailure& fail, int deviceid, std::int32_t request,
                        Setup setup, std::unique_ptr<Rt>& into, QString& device,
                        QList<QString>& ports) {
    constexpr bool input = std::is_same_v<Rt, RtMidiIn>;
    const std::string& portname = input ? inputportname : outputportname;
    // Our new port shows in the other direction's list: an input port is a sender's target.
    const auto ourside = [&h] { return input ? h.rawoutputs() : h.rawinputs(); };
    bool ok = false;
    const QList<QString> devices = input ? h.inputs(&ok) : h.outputs(&ok);
    if (!ok)
        return errnosystem;
    if (deviceid < 0 || deviceid >= devices.size())
        return errnodevice;
    if (request != 0)
        return request;
    const QString name = devices[deviceid];
    QSet<QString>& held = input ? h.heldinputs : h.heldoutputs;
    if (held.contains(name))
        return input ? errinputinuse : erroutputinuse;
    std::unique_ptr<Rt> rt;
    if (!fail.attempt([&] {
            rt = std::make_unique<Rt>(h.api(), clientname);
            rt->setErrorCallback(&midiservice::rtfailure::onerror, &fail);
            setup(*rt);
        }))
        return errnosystem;
    const int port = rtindex(h, *rt, name);
    if (port < 0)
        return errnodevice;
    const QList<QString> before = ourside();
    if (!fail.attempt([&] { rt->openPort(static_cast<unsigned int>(port), portname); }))
        return errnosystem;
    into = std::move(rt);
    device = name;
    ports = h.madeports(before, ourside(), portname);
    held.insert(name);
    return 0;
}

} // namespace

struct midiinput::impl : target {
    midiinput* self;
    std::shared_ptr<hub> h;
    std::uint64_t serial;
    midiservice::rtfailure fail{true};
    std::atomic<bool> started{false};
    std::atomic<std::int64_t> startns{0};
    std::atomic<std::size_t> buffersize{0};
    QString device;
    QList<QString> ports;
    // Last, so that RtMidi's thread has stopped before the rest goes.
    std::unique_ptr<RtMidiIn> in;

    impl(midiinput* s, std::shared_ptr<hub> hb)
        : self(s), h(std::move(hb)), serial(h->enrol(this)) {}
    ~impl() override {
        quietclose();
        h->leave(serial);
    }

    void quietclose() {
        started.store(false);
        in.reset();
        h->forget(ports);
        h->heldinputs.remove(device);
        ports.clear();
        device.clear();
    }

    // RtMidi's thread: sorts the message and queues it for the user-interface thread.
    static void onmessage(double, std::vector<unsigned char>* message, void* arg) {
        auto* d = static_cast<impl*>(arg);
        if (!message || message->empty() || !d->started.load())
            return;
        const auto time = static_cast<std::int32_t>((nowns() - d->startns.load()) / 1000000);
        const unsigned char* bytes = message->data();
        const std::size_t n = message->size();
        if (bytes[0] == 0xF0) {
            const std::size_t room = d->buffersize.load();
            if (n > room) {
                d->h->datalost.fetch_add(1);
                d->h->post(d->serial, kind::longerror, time, bytes, room);
            } else {
                d->h->post(d->serial, kind::longdata, time, bytes, n);
            }
            return;
        }
        unsigned char three[3] = {0, 0, 0};
        std::memcpy(three, bytes, std::min<std::size_t>(n, 3));
        const bool shortmessage = bytes[0] >= 0x80 && n <= 3;
        d->h->post(d->serial, shortmessage ? kind::data : kind::error, time, three, 3);
    }

    void raise(kind k, std::int32_t time, const QByteArray& data) override {
        const auto byte = [&data](qsizetype i) {
            return i < data.size() ? static_cast<std::int32_t>(static_cast<std::uint8_t>(data[i]))
                                   : 0;
        };
        switch (k) {
        case kind::open:
            self->DeviceOpen();
            break;
        case kind::close:
            self->DeviceClose();
            break;
        case kind::data:
            self->DeviceData(time, byte(0), byte(1), byte(2));
            break;
        case kind::error:
            self->DeviceError(time, byte(0), byte(1), byte(2));
            break;
        case kind::longdata:
            self->DeviceLongData(time, data);
            break;
        case kind::longerror:
            self->DeviceLongError(time, data);
            break;
        case kind::datasent:
            break;
        }
    }
};

midiinput::midiinput() : d_(std::make_unique<impl>(this, hub_)) {}

midiinput::~midiinput() = default;

bool midiinput::isopen() const {
    return d_->in != nullptr;
}

void midiinput::Open(int deviceid, int buffersize) {
    impl& d = *d_;
    if (d.in) {
        Lasterror = errinputinuse;
        return;
    }
    d.started.store(false);
    d.buffersize.store(static_cast<std::size_t>(std::max(buffersize, 0)));
    Lasterror = opendevice(
        *hub_, d.fail, deviceid, buffersize <= 0 ? errbadmessage : 0,
        [&d](RtMidiIn& in) {
            // Time code and system-exclusive messages are what this program listens for.
            in.ignoreTypes(false, false, false);
            in.setCallback(&impl::onmessage, &d);
        },
        d.in, d.device, d.ports);
    if (Lasterror == 0)
        hub_->post(d.serial, kind::open, 0, nullptr, 0);
}

void midiinput::Start() {
    if (!d_->in) {
        Lasterror = errnotopen;
        return;
    }
    d_->startns.store(nowns());
    d_->started.store(true);
    Lasterror = 0;
}

void midiinput::Close() {
    if (!d_->in) {
        Lasterror = errnotopen;
        return;
    }
    d_->quietclose();
    Lasterror = 0;
    hub_->post(d_->serial, kind::close, 0, nullptr, 0);
}

void midiinput::DeviceLongError(std::int32_t, const QByteArray&) {}
void midiinput::DeviceLongData(std::int32_t, const QByteArray&) {}
void midiinput::DeviceError(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void midiinput::DeviceOpen() {}
void midiinput::DeviceClose() {}
void midiinput::DeviceData(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

struct midioutput::impl : target {
    midioutput* self;
    std::shared_ptr<hub> h;
    std::uint64_t serial;
    midiservice::rtfailure fail{true};
    QString device;
    QList<QString> ports;
    std::unique_ptr<RtMidiOut> out;

    impl(midioutput* s, std::shared_ptr<hub> hb)
        : self(s), h(std::move(hb)), serial(h->enrol(this)) {}
    ~impl() override {
        quietclose();
        h->leave(serial);
    }

    void quietclose() {
        out.reset();
        h->forget(ports);
        h->heldoutputs.remove(device);
        ports.clear();
        device.clear();
    }

    // Sends one message to the open device, which must still be there.
    std::int32_t send(const unsigned char* bytes, std::size_t n) {
        if (!out)
            return errnotopen;
        if (!h->outputs().contains(device))
            return errnodevice;
        if (!fail.attempt([&] { out->sendMessage(bytes, n); }))
            return errnosystem;
        return 0;
    }

    void raise(kind k, std::int32_t, const QByteArray&) override {
        switch (k) {
        case kind::open:
            self->DeviceOpen();
            break;
        case kind::close:
            self->DeviceClose();
            break;
        case kind::datasent:
            self->DeviceDataSent();
            break;
        default:
            break;
        }
    }
};

midioutput::midioutput() : d_(std::make_unique<impl>(this, hub_)) {}

midioutput::~midioutput() = default;

bool midioutput::isopen() const {
    return d_->out != nullptr;
}

void midioutput::Open(int deviceid) {
    impl& d = *d_;
    if (d.out) {
        Lasterror = erroutputinuse;
        return;
    }
    Lasterror = opendevice(
        *hub_, d.fail, deviceid, 0, [](RtMidiOut&) {}, d.out, d.device, d.ports);
    if (Lasterror == 0)
        hub_->post(d.serial, kind::open, 0, nullptr, 0);
}

void midioutput::Close() {
    if (!d_->out) {
        Lasterror = errnotopen;
        return;
    }
    d_->quietclose();
    Lasterror = 0;
    hub_->post(d_->serial, kind::close, 0, nullptr, 0);
}

void midioutput::SendMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    // As many data bytes as the status takes; a short message never starts or ends a
    // system-exclusive one.
    std::size_t n = 3;
    if (status < 0x80 || status == 0xF0 || status == 0xF7) {
        Lasterror = d_->out ? errbadmessage : errnotopen;
        return;
    }
    if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 || status == 0xF1 || status == 0xF3)
        n = 2;
    else if (status >= 0xF4)
        n = 1;
    const unsigned char bytes[3] = {status, data1, data2};
    Lasterror = d_->send(bytes, n);
}

void midioutput::SendData(const QByteArray& data) {
    if (d_->out && (data.isEmpty() || data.size() > maxlongmessage)) {
        Lasterror = errbadmessage;
        return;
    }
    Lasterror = d_->send(reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<std::size_t>(data.size()));
    if (Lasterror == 0)
        hub_->post(d_->serial, kind::datasent, 0, nullptr, 0);
}

void midioutput::DevicePositionCallback() {}
void midioutput::DeviceDataSent() {}
void midioutput::DeviceOpen() {}
void midioutput::DeviceClose() {}

} // namespace devmidi
