#include "platform/jackdriver.h"

#include "platform/mididelivery.h"
#include "platform/midiservice.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace midiservice {

namespace {

Q_LOGGING_CATEGORY(lcjack, "parlent.midi.jack", QtCriticalMsg)

// Room for bursts far longer than a cycle's worth of MIDI on either side.
constexpr std::size_t ringbytes = 1 << 16;

// A new link is in the graph from the start of the cycle after the request; a message sent
// right after one waits this many of our cycles so that it does not go out on the old graph.
constexpr std::uint32_t connectcycles = 3;

// A received message in the input ring: its size, then its bytes.
using insize = std::uint32_t;

// A message to send in the output ring, followed by its bytes.
struct outheader {
    std::uint32_t size;
    std::uint32_t notbefore; // the first of our cycles that may send it
};

// libjack's own messages (a missing server, a vanished port) would go to stderr; the layer
// reports its failures as error numbers, so they are kept for whoever turns the category on.
void routemessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function([](const char* text) { qCWarning(lcjack) << text; });
        jack_set_info_function([](const char* text) { qCDebug(lcjack) << text; });
    });
}

// A server that is busy with a client going away can refuse a connection for a moment; a
// server that is not there refuses every time, so a few short retries tell the two apart.
jack_client_t* openclient(const char* name) {
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        jack_status_t status{};
        jack_client_t* c = jack_client_open(name, JackNoStartServer, &status);
        if (c != nullptr || attempt == attempts || !(status & JackServerFailed))
            return c;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct clientcloser {
    void operator()(jack_client_t* c) const { jack_client_close(c); }
};
struct ringfree {
    void operator()(jack_ringbuffer_t* r) const { jack_ringbuffer_free(r); }
};
// Lists that libjack allocates.
struct jackfree {
    void operator()(const char** p) const { jack_free(static_cast<void*>(p)); }
};
using namelist = std::unique_ptr<const char*, jackfree>;

QString clientpart(const QString& fullname) {
    return fullname.section(QLatin1Char(':'), 0, 0);
}

// Every driver with a client, so that clients the server has shut down can be closed before
// another client is opened: libjack 1.9.21 crashes closing such a client once the process has
// opened (or tried to open) another since the server went away. User-interface thread only.
std::vector<jackdriver::impl*>& opendrivers() {
    static std::vector<jackdriver::impl*> list;
    return list;
}

} // namespace

struct jackdriver::impl {
    std::unique_ptr<jack_ringbuffer_t, ringfree> inring{jack_ringbuffer_create(ringbytes)};
    std::unique_ptr<jack_ringbuffer_t, ringfree> outring{jack_ringbuffer_create(ringbytes)};
    // Registered on the user-interface thread while the client runs, read by the process
    // callback; the ports themselves belong to the client.
    std::atomic<jack_port_t*> inport{nullptr};
    std::atomic<jack_port_t*> outport{nullptr};
    std::atomic<bool> lost{false};
    std::atomic<std::uint32_t> cycles{0};
    std::atomic<std::uint64_t> dropped{0};
    QString routed; // the destination our output is linked to
    QString made;   // the link to it, when we made it ourselves (not there before)
    delivery input{[this] { return takeinput(); }};
    // Last, so that it is closed (and the callbacks have stopped) before the rest goes.
    std::unique_ptr<jack_client_t, clientcloser> client;

    ~impl() {
        std::erase(opendrivers(), this);
        // Closing stops the callbacks, so it comes before the rings and the delivery they use.
        // It is also the one call libjack allows on a client the server has shut down.
        client.reset();
    }

    bool usable() const { return client && !lost.load(std::memory_order_acquire); }

    static int process(jack_nframes_t frames, void* arg) {
        static_cast<impl*>(arg)->cycle(frames);
        return 0;
    }

    static void shutdown(jack_status_t, const char*, void* arg) {
        static_cast<impl*>(arg)->lost.store(true, std::memory_order_release);
    }

    // JACK's process thread: no locks, no allocation and no waiting, but for the one posted
    // wake-up per delivery to the user-interface thread.
    void cycle(jack_nframes_t frames) {
        const std::uint32_t now = cycles.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (jack_port_t* port = inport.load(std::memory_order_acquire))
            receive(jack_port_get_buffer(port, frames));
        if (jack_port_t* port = outport.load(std::memory_order_acquire))
            transmit(jack_port_get_buffer(port, frames), now);
    }

    void receive(void* buffer) {
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        bool stored = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                continue;
            const insize size = static_cast<insize>(event.size);
            if (jack_ringbuffer_write_space(inring.get()) < sizeof size + size) {
                dropped.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            jack_ringbuffer_write(inring.get(), reinterpret_cast<const char*>(&size), sizeof size);
            jack_ringbuffer_write(inring.get(), reinterpret_cast<const char*>(event.buffer), size);
            stored = true;
        }
        if (stored)
            input.wake();
    }

    void transmit(void* buffer, std::uint32_t now) {
        jack_midi_clear_buffer(buffer);
        jack_ringbuffer_t* ring = outring.get();
        outheader h;
        while (jack_ringbuffer_read_space(ring) >= sizeof h) {
            jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&h), sizeof h);
            if (jack_ringbuffer_read_space(ring) < sizeof h + h.size ||
                static_cast<std::int32_t>(now - h.notbefore) < 0)
                break;
            jack_midi_data_t* room = jack_midi_event_reserve(buffer, 0, h.size);
            if (!room) {
                if (jack_midi_get_event_count(buffer) > 0)
                    break; // the port is full this cycle: the rest goes in the next
                // Not even an empty port holds it: it would block everything behind it.
                jack_ringbuffer_read_advance(ring, sizeof h + h.size);
                dropped.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            jack_ringbuffer_read_advance(ring, sizeof h);
            jack_ringbuffer_read(ring, reinterpret_cast<char*>(room), h.size);
        }
    }

    // The user-interface thread: every whole message the process thread has stored.
    QList<QByteArray> takeinput() {
        QList<QByteArray> packets;
        jack_ringbuffer_t* ring = inring.get();
        insize size = 0;
        while (jack_ringbuffer_read_space(ring) >= sizeof size) {
            jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), sizeof size);
            if (jack_ringbuffer_read_space(ring) < sizeof size + size)
                break;
            QByteArray message(static_cast<qsizetype>(size), Qt::Uninitialized);
            jack_ringbuffer_read_advance(ring, sizeof size);
            jack_ringbuffer_read(ring, message.data(), size);
            packets << message;
        }
        return packets;
    }

    portinfo describe(jack_port_t* port) const {
        portinfo info;
        info.fullname = QString::fromUtf8(jack_port_name(port));
        info.client = clientpart(info.fullname);
        info.port = QString::fromUtf8(jack_port_short_name(port));
        return info;
    }

    QList<portinfo> list(unsigned long flags) const {
        QList<portinfo> result;
        if (!usable())
            return result;
        namelist names{jack_get_ports(client.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, flags)};
        if (!names)
            return result;
        for (const char** n = names.get(); *n; ++n) {
            jack_port_t* port = jack_port_by_name(client.get(), *n);
            if (port && !jack_port_is_mine(client.get(), port))
                result << describe(port);
        }
        return result;
    }

    // A MIDI port of the given direction by its full name, or nothing.
    jack_port_t* midiport(const QString& fullname, int direction) const {
        jack_port_t* port = jack_port_by_name(client.get(), fullname.toUtf8().constData());
        if (!port || !(jack_port_flags(port) & direction) ||
            std::strcmp(jack_port_type(port), JACK_DEFAULT_MIDI_TYPE) != 0)
            return nullptr;
        return port;
    }

    // Waits until the process thread has put every queued message on the port: a few cycles
    // at most, and never longer than a second, even with a server that has stalled.
    void waitforoutput() const {
        QDeadlineTimer deadline(1000);
        while (jack_ringbuffer_read_space(outring.get()) > 0 && usable() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Links the output port to destination (user-interface thread; the client is usable and
    // the output port registered). `fresh` tells whether the link was requested just now.
    int link(const QString& destination, bool& fresh) {
        jack_port_t* out = outport.load();
        jack_client_t* c = client.get();
        fresh = false;
        if (destination != routed) {
            // What is queued for the old destination goes out before its link is taken down,
            // and nothing for the new one goes out while the old one still listens.
            waitforoutput();
            // Only the link we made goes: one the operator made by hand stays.
            if (!made.isEmpty())
                jack_disconnect(c, jack_port_name(out), made.toUtf8().constData());
            made.clear();
            routed = destination;
        }
        if (destination.isEmpty())
            return 0;
        if (!midiport(destination, JackPortIsInput))
            return errnoendpoint;
        const QByteArray dest = destination.toUtf8();
        if (jack_port_connected_to(out, dest.constData()))
            return 0;
        const int r = jack_connect(c, jack_port_name(out), dest.constData());
        if (r == EEXIST)
            return 0;
        if (r != 0)
            return r;
        made = destination;
        fresh = true;
        return 0;
    }

    int registerport(std::atomic<jack_port_t*>& slot, const QString& name, unsigned long flags) {
        if (!usable())
            return errnoclient;
        if (slot.load())
            return 0;
        jack_port_t* port = jack_port_register(client.get(), name.toUtf8().constData(),
                                               JACK_DEFAULT_MIDI_TYPE, flags, 0);
        if (!port)
            return errnoport;
        slot.store(port, std::memory_order_release);
        return 0;
    }
};

namespace {
void closelostclients() {
    for (jackdriver::impl* d : opendrivers())
        if (d->lost.load(std::memory_order_acquire))
            d->client.reset();
}
} // namespace

jackdriver::jackdriver() : d_(std::make_unique<impl>()) {}

jackdriver::~jackdriver() = default;

bool jackdriver::serverrunning() {
    routemessages();
    closelostclients();
    std::unique_ptr<jack_client_t, clientcloser> probe{openclient("parlent-probe")};
    return probe != nullptr;
}

bool jackdriver::open(const QString& clientname) {
    routemessages();
    if (d_->client || !d_->inring || !d_->outring)
        return false;
    closelostclients();
    d_->client.reset(openclient(clientname.toUtf8().constData()));
    if (!d_->client)
        return false;
    jack_client_t* c = d_->client.get();
    if (jack_set_process_callback(c, &impl::process, d_.get()) != 0) {
        d_->client.reset();
        return false;
    }
    jack_on_info_shutdown(c, &impl::shutdown, d_.get());
    if (jack_activate(c) != 0) {
        d_->client.reset();
        return false;
    }
    opendrivers().push_back(d_.get());
    return true;
}

int jackdriver::createoutput(const QString& portname) {
    return d_->registerport(d_->outport, portname, JackPortIsOutput);
}

int jackdriver::createinput(const QString& portname, packetsink sink) {
    d_->input.setsink(std::move(sink));
    return d_->registerport(d_->inport, portname, JackPortIsInput);
}

QList<portinfo> jackdriver::sources() {
    return d_->list(JackPortIsOutput);
}

QList<portinfo> jackdriver::destinations() {
    return d_->list(JackPortIsInput);
}

int jackdriver::connectsource(const QString& fullname) {
    if (!d_->usable())
        return errnoclient;
    jack_port_t* in = d_->inport.load();
    if (!in)
        return errnoport;
    if (!d_->midiport(fullname, JackPortIsOutput))
        return errnoendpoint;
    const int r = jack_connect(d_->client.get(), fullname.toUtf8().constData(), jack_port_name(in));
    return r == EEXIST ? 0 : r;
}

int jackdriver::routeoutput(const QString& destination) {
    if (!d_->usable())
        return errnoclient;
    if (!d_->outport.load())
        return errnoport;
    bool fresh = false;
    return d_->link(destination, fresh);
}

int jackdriver::send(const QString& destination, const QByteArray& message) {
    if (!d_->usable())
        return errnoclient;
    if (!d_->outport.load())
        return errnoport;
    if (message.isEmpty())
        return errnomessage;
    if (destination.isEmpty())
        return errnoendpoint;
    // The output is normally linked when it opens; this links it when it was not (a refresh
    // made a new client, or the destination came back) and holds the message back until the
    // new link is in the graph.
    bool fresh = false;
    if (const int r = d_->link(destination, fresh); r != 0)
        return r;
    std::uint32_t notbefore = d_->cycles.load(std::memory_order_acquire);
    if (fresh)
        notbefore += connectcycles;

    outheader h{static_cast<std::uint32_t>(message.size()), notbefore};
    if (jack_ringbuffer_write_space(d_->outring.get()) < sizeof h + h.size)
        return errnomessage;
    // The process thread takes a message only once all of its bytes are there.
    jack_ringbuffer_write(d_->outring.get(), reinterpret_cast<const char*>(&h), sizeof h);
    jack_ringbuffer_write(d_->outring.get(), message.constData(), h.size);
    return 0;
}

QString jackdriver::systemname() const {
    return QStringLiteral("JACK");
}

QString jackdriver::clientname() const {
    if (!d_->usable())
        return {};
    return QString::fromUtf8(jack_get_client_name(d_->client.get()));
}

bool jackdriver::serverlost() const {
    return d_->lost.load(std::memory_order_acquire);
}

std::uint64_t jackdriver::dropped() const {
    return d_->dropped.load(std::memory_order_relaxed);
}

} // namespace midiservice
