#pragma once

// Other programs on the JACK server, for the tests that send and receive real MIDI: RtMidi
// clients with a port of their own, and a wait that keeps the user-interface thread's events
// flowing while MIDI arrives.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <rtmidi/RtMidi.h>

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

// Another program that receives on a port of its own: an RtMidi input that ignores nothing.
struct rtreceiver {
    std::mutex lock;
    QList<QByteArray> got;
    // Last, so that it goes first: its callback may run on JACK's thread until it is closed, and
    // must never find the list and the lock already gone.
    std::unique_ptr<RtMidiIn> in;
    rtreceiver(const char* client, const char* port)
        : in(std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client)) {
        in->ignoreTypes(false, false, false);
        in->setCallback(&rtreceiver::onmessage, this);
        in->openVirtualPort(port);
    }
    static void onmessage(double, std::vector<unsigned char>* m, void* arg) {
        auto* self = static_cast<rtreceiver*>(arg);
        std::lock_guard<std::mutex> g(self->lock);
        self->got << QByteArray(reinterpret_cast<const char*>(m->data()),
                                static_cast<qsizetype>(m->size()));
    }
    QList<QByteArray> received() {
        std::lock_guard<std::mutex> g(lock);
        return got;
    }
};
