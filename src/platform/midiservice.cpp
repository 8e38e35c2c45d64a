/*
 * Adapts the driver seam to the program's client, port, endpoint and packet-list classes.
 * midiclient::Init opens a driver and holds it through a shared pointer. Ports and the module's
 * live-driver slot hold only weak references, so once the client drops or replaces its driver,
 * their calls fail. Source and destination lists are snapshots taken by the Number calls and
 * indexed by the Get calls, so each Get must follow its Number. Received messages reach an input
 * port through a sink that first checks the port's alive token.
 */
#include "platform/midiservice.h"

#include <algorithm>

namespace midiservice {

namespace {

// The driver of the client that is alive now; the one client owns it.
std::weak_ptr<driver>& livedriver() {
    // Set by each successful Init and expires with that client's driver, after which sysex
    // requests fail with errnoclient.
    static std::weak_ptr<driver> d;
    return d;
}

} // namespace

std::optional<QString> midiobject::StringProperty(propertykey key) const {
    if (!info_)
        return std::nullopt;
    QString text;
    // Name reads the port part, model reads the client part, and connectionuniqueid has no text.
    // Any empty result becomes nothing: an output port made by midiclient has an empty client, so
    // its model is nothing.
    switch (key) {
    case propertykey::name:
        text = info_->port;
        break;
    case propertykey::model:
        text = info_->client;
        break;
    case propertykey::connectionuniqueid:
        break;
    }
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// No port of these MIDI systems has connection IDs: a port's live connections are not a device
// patched to it.
std::optional<QByteArray> midiobject::BinaryProperty(propertykey) const {
    return std::nullopt;
}

midiendpoint::midiendpoint(portinfo info) {
    info_ = std::move(info);
}

QString midiendpoint::fullname() const {
    return info_ ? info_->fullname : QString();
}

bool midipacketlist::FillList(const QList<midipacket>& packets) {
    // One empty packet refuses the whole list. Three packets with the second empty leave packets_
    // empty and return false.
    const bool whole = std::none_of(packets.begin(), packets.end(),
                                    [](const midipacket& p) { return p.DataMemory.isEmpty(); });
    packets_ = whole ? packets : QList<midipacket>();
    return whole;
}

midiport::midiport() : alive_(std::make_shared<bool>(true)) {}

// Deliveries already queued for this port find the token cleared and are dropped.
midiport::~midiport() {
    *alive_ = false;
}

void midiport::ConnectSource(const midiendpoint& source) {
    const std::shared_ptr<driver> d = driver_.lock();
    if (!input_)
        Lasterror = errnoport;
    else if (!d)
        Lasterror = errnoclient;
    else
        Lasterror = d->connectsource(source.fullname());
}

void midiport::ConnectDestination(const midiendpoint& destination) {
    const std::shared_ptr<driver> d = driver_.lock();
    // With no live driver, errnoclient is reported even for an input port.
    if (input_ || !d)
        Lasterror = d ? errnoport : errnoclient;
    else if (destination.fullname().isEmpty())
        Lasterror = errnoendpoint;
    else
        Lasterror = d->routeoutput(destination.fullname());
}

void midiport::DisconnectDestination() {
    const std::shared_ptr<driver> d = driver_.lock();
    if (input_ || !d)
        Lasterror = d ? errnoport : errnoclient;
    else
        Lasterror = d->routeoutput(QString());
}

void midiport::Event_Read(const midiendpoint*, const midipacketlist&) {}

midiclient::midiclient() = default;

midiclient::~midiclient() = default;

void midiclient::Init(const QString& name) {
    // Dropping the old driver first releases its client before another opens, and ports made on it
    // lose their driver here.
    driver_.reset();
    sources_.clear();
    destinations_.clear();
    std::unique_ptr<driver> d = opendriver(name);
    if (!d) {
        Lasterror = errnoclient;
        return;
    }
    driver_ = std::move(d);
    livedriver() = driver_;
    Lasterror = 0;
}

std::uintptr_t midiclient::Handle() const {
    // The driver's address, or 0 without a driver.
    return reinterpret_cast<std::uintptr_t>(driver_.get());
}

void midiclient::CreateOutputPort(const QString& name, midiport& port) {
    Lasterror = driver_ ? driver_->createoutput(name) : errnoclient;
    port.Lasterror = Lasterror;
    if (Lasterror != 0)
        return;
    port.driver_ = driver_;
    port.input_ = false;
    // Only the port name is kept, so fullname stays empty and the port cannot serve as an
    // endpoint.
    port.info_ = portinfo{QString(), name, QString()};
}

void midiclient::CreateInputPort(const QString& name, midiport& port) {
    if (!driver_) {
        Lasterror = port.Lasterror = errnoclient;
        return;
    }
    // The driver calls this on the user-interface thread; the token says whether the port
    // still exists by then.
    packetsink sink = [alive = port.alive_, target = &port](const QList<QByteArray>& packets) {
        if (!*alive)
            return;
        QList<midipacket> list;
        list.reserve(packets.size());
        for (const QByteArray& p : packets)
            list.append(midipacket{p, 0});
        midipacketlist packetlist;
        // A list holding an empty message is dropped rather than delivered in part.
        if (packetlist.FillList(list))
            target->Event_Read(nullptr, packetlist);
    };
    Lasterror = driver_->createinput(name, std::move(sink));
    port.Lasterror = Lasterror;
    if (Lasterror != 0)
        return;
    port.driver_ = driver_;
    port.input_ = true;
    port.info_ = portinfo{QString(), name, QString()};
}

int midiclient::NumberOfSources() {
    // GetSource indexes this snapshot until the next call here.
    sources_ = driver_ ? driver_->sources() : QList<portinfo>();
    return static_cast<int>(sources_.size());
}

std::shared_ptr<midiendpoint> midiclient::GetSource(int i) {
    if (i < 0 || i >= sources_.size())
        return nullptr;
    return std::make_shared<midiendpoint>(sources_.at(i));
}

int midiclient::NumberOfDestinations() {
    destinations_ = driver_ ? driver_->destinations() : QList<portinfo>();
    return static_cast<int>(destinations_.size());
}

std::shared_ptr<midiendpoint> midiclient::GetDestination(int i) {
    if (i < 0 || i >= destinations_.size())
        return nullptr;
    return std::make_shared<midiendpoint>(destinations_.at(i));
}

std::shared_ptr<midiendpoint> midiclient::FindObjectByUniqueID(std::uint32_t) {
    return nullptr;
}

void midiclient::Send(midiport& port, const midiendpoint* destination, const midipacketlist& list) {
    if (!driver_) {
        Lasterror = errnoclient;
        return;
    }
    // The port must belong to this client's current driver: an output port from an earlier Init,
    // or any input port, is refused.
    if (port.driver_.lock() != driver_ || port.input_) {
        Lasterror = errnoport;
        return;
    }
    if (!destination) {
        Lasterror = errnoendpoint;
        return;
    }
    Lasterror = 0;
    // Every message is tried even after one fails. Lasterror keeps the first failure: results 0,
    // errnomessage, errnoendpoint leave errnomessage.
    for (int i = 0; i < list.Count(); ++i) {
        const int r = driver_->send(destination->fullname(), list.Item(i).DataMemory);
        if (Lasterror == 0)
            Lasterror = r;
    }
}

QString midiclient::systemname() const {
    return driver_ ? driver_->systemname() : QString();
}

std::uint64_t midiclient::dropped() const {
    return driver_ ? driver_->dropped() : 0;
}

void sysexsendrequest::Send() {
    const std::shared_ptr<driver> d = livedriver().lock();
    if (!d) {
        Lasterror = errnoclient;
        return;
    }
    if (!Destination) {
        Lasterror = errnoendpoint;
        return;
    }
    // Length is clamped to the bytes present. Length 300 with 200 bytes sends 200; Length 0 sends
    // an empty array, which the JACK driver refuses with errnomessage.
    const qsizetype length = std::clamp<qsizetype>(Length, 0, Data.size());
    Lasterror = d->send(Destination->fullname(), Data.left(length));
}

} // namespace midiservice
