#pragma once

// Other programs on the JACK server, for the tests that send and receive real MIDI: a sender and
// a receiver with a port of their own, and a wait that keeps the user-interface thread's events
// flowing while MIDI arrives.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// True once pred holds; false when ms pass first.
template <typename Pred> bool waitfor(Pred pred, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Another program that sends from a port of its own.
struct rtsender {
    std::unique_ptr<RtMidiOut> out;
    rtsender(const char* client, const char* port)
        : out(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client)) {
        out->openVirtualPort(port);
    }
    void send(const QByteArray& m) {
        out->sendMessage(reinterpret_cast<const unsigned char*>(m.constData()),
                         static_cast<size_t>(m.size()));
    }
};

// Another program that receives on a port of its own. Plain libjack rather than RtMidi: RtMidi
// takes its input port away while its client still runs, and libjack then sometimes crashes
// when a burst is still arriving. This one stops its client before anything goes.
class jackreceiver {
public:
    jackreceiver(const char* client, const char* port)
        : client_(jack_client_open(client, JackNoStartServer, nullptr)) {
        if (!client_)
            return;
        port_ = jack_port_register(client_, port, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &jackreceiver::process, this);
        jack_activate(client_);
    }
    ~jackreceiver() {
        if (client_) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
    }
    jackreceiver(const jackreceiver&) = delete;
    jackreceiver& operator=(const jackreceiver&) = delete;

    // Every message so far, each JACK event being one whole message.
    QList<QByteArray> received() {
        std::lock_guard<std::mutex> g(lock_);
        return got_;
    }

private:
    // JACK's thread. A test peer may take a lock and allocate here.
    static int process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<jackreceiver*>(arg);
        if (!self->port_)
            return 0;
        void* buffer = jack_port_get_buffer(self->port_, frames);
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        std::lock_guard<std::mutex> g(self->lock_);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0)
                self->got_ << QByteArray(reinterpret_cast<const char*>(event.buffer),
                                         static_cast<qsizetype>(event.size));
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::mutex lock_;
    QList<QByteArray> got_;
};
