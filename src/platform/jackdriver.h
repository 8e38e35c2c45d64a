#pragma once

#include "platform/mididriver.h"

#include <cstdint>
#include <memory>

namespace midiservice {

// One JACK client with a MIDI input and a MIDI output port, spoken to through libjack itself
// so that both ports live on the one client the operator sees in a patchbay.
//
// JACK's process thread only moves bytes between the ports and two lock-free rings; received
// messages reach the sink on the user-interface thread. When the server goes away, every call
// fails (an error number or an empty list) and the dead client is only closed.
class jackdriver : public driver {
public:
    jackdriver();
    ~jackdriver() override;
    jackdriver(const jackdriver&) = delete;
    jackdriver& operator=(const jackdriver&) = delete;

    // Whether a JACK server (the one JACK_DEFAULT_SERVER names, or the default) answers; never
    // starts one.
    static bool serverrunning();

    bool open(const QString& clientname) override;
    int createoutput(const QString& portname) override;
    int createinput(const QString& portname, packetsink sink) override;
    QList<portinfo> sources() override;
    QList<portinfo> destinations() override;
    int connectsource(const QString& fullname) override;
    int routeoutput(const QString& destination) override;
    int send(const QString& destination, const QByteArray& message) override;
    QString systemname() const override;

    // The client's name as the server gave it (it adds a suffix when the name is taken).
    QString clientname() const;
    // Whether the server has shut the client down.
    bool serverlost() const;
    // Received messages dropped because the user-interface thread fell behind, and messages to
    // send that the port could never hold.
    std::uint64_t dropped() const override;

    struct impl;

private:
    std::unique_ptr<impl> d_;
};

} // namespace midiservice
