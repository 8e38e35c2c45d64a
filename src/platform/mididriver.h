#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The seam under the MIDI classes: one client of the machine's MIDI system with one input and
// one output port. The program's classes (midiservice.h) sit on it; the real drivers speak to
// JACK or the ALSA sequencer, and tests put an in-memory driver in their place.
namespace midiservice {

// A port of another client, as the driver lists it. Only the port itself: its live connections
// change while a show runs and say nothing about which port it is.
struct portinfo {
    QString client;   // the client's name, without numbers that change from run to run
    QString port;     // the port's name, likewise
    QString fullname; // the driver's address of the port, unique while it exists
};

// Called on the user-interface thread with the messages that arrived together, in order.
using packetsink = std::function<void(const QList<QByteArray>& packets)>;

class driver {
public:
    virtual ~driver() = default;
    // Makes the client; false when the MIDI system gives none.
    virtual bool open(const QString& clientname) = 0;
    // Our two ports. 0, or an error number.
    virtual int createoutput(const QString& portname) = 0;
    virtual int createinput(const QString& portname, packetsink sink) = 0;
    // The ports that can be received from and sent to; never our own.
    virtual QList<portinfo> sources() = 0;
    virtual QList<portinfo> destinations() = 0;
    // Connects a source to our input port. 0, or an error number.
    virtual int connectsource(const QString& fullname) = 0;
    // Links our output port to a destination, and takes down the link it made to the one
    // before; an empty name only takes the link down. A link that was there before (made by
    // hand in a patchbay) is never taken down. 0, or an error number.
    virtual int routeoutput(const QString& destination) = 0;
    // Sends one whole message from our output port to a destination, linking it first when it
    // is not linked. 0, or an error number.
    virtual int send(const QString& destination, const QByteArray& message) = 0;
    // Which MIDI system the client lives on ("JACK", "ALSA", "test").
    virtual QString systemname() const = 0;
    // Messages lost inside the driver (received while the user-interface thread was too far
    // behind, or too long to send) since the client was made.
    virtual std::uint64_t dropped() const { return 0; }
};

// A client of this machine's MIDI system, opened under clientname: on JACK when a JACK server
// takes it, on the ALSA sequencer otherwise. Nothing when neither gives a client.
std::unique_ptr<driver> opendriver(const QString& clientname);

// Tests install a maker of (unopened) drivers in place of the machine's; an empty function
// restores it.
void setdrivermaker(std::function<std::unique_ptr<driver>()> maker);

} // namespace midiservice
