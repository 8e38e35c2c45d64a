#pragma once

#include "platform/mididriver.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// The MIDI classes that the ports window works with: a client, its ports, the endpoints of
// other clients, packets and packet lists, and a system-exclusive send request. One client
// lives at a time; ports and endpoints reach the MIDI system through the client that is alive
// when they are used, so an endpoint taken before a refresh still sends after it.
namespace midiservice {

enum class propertykey { name, model, connectionuniqueid };

// Error numbers of this layer (0 is success).
inline constexpr std::int32_t errnoclient = -10830;   // no live client
inline constexpr std::int32_t errnoport = -10831;     // the port is not created on a client
inline constexpr std::int32_t errnoendpoint = -10832; // the endpoint no longer exists
// A message that cannot be sent: empty, longer than the MIDI system carries, or the output is
// full.
inline constexpr std::int32_t errnomessage = -10833;

class midiobject {
public:
    virtual ~midiobject() = default;
    // Absent: nothing.
    virtual std::optional<QString> StringProperty(propertykey key) const;
    // Absent: nothing. No port carries connection IDs here.
    virtual std::optional<QByteArray> BinaryProperty(propertykey key) const;
    std::int32_t Lasterror = 0;

protected:
    std::optional<portinfo> info_;
};

// A port of another client (a source or a destination), or an object found by its ID.
class midiendpoint : public midiobject {
public:
    explicit midiendpoint(portinfo info);
    QString fullname() const;
};

struct midipacket {
    QByteArray DataMemory;
    std::int64_t TimeStamp = 0;
};

class midipacketlist {
public:
    int Count() const { return static_cast<int>(packets_.size()); }
    const midipacket& Item(int i) const { return packets_.at(i); }
    // Builds the list from packets; false when it cannot (an empty packet).
    bool FillList(const QList<midipacket>& packets);

private:
    QList<midipacket> packets_;
};

class midiclient;

// One of our ports. An input port delivers what arrives through Event_Read.
class midiport : public midiobject {
public:
    midiport();
    ~midiport() override;
    midiport(const midiport&) = delete;
    midiport& operator=(const midiport&) = delete;
    // Connects a source to this input port; Lasterror tells the outcome.
    void ConnectSource(const midiendpoint& source);
    // Links this output port to the one destination it sends to, taking down the link it made
    // to the one before; a link made by hand stays. Lasterror tells the outcome.
    void ConnectDestination(const midiendpoint& destination);
    // Takes down the link ConnectDestination made.
    void DisconnectDestination();
    // On the user-interface thread, one packet list at a time, in arrival order.
    virtual void Event_Read(const midiendpoint* source, const midipacketlist& list);

private:
    friend class midiclient;
    std::shared_ptr<bool> alive_;
    bool input_ = false;
    // The client the port was created on; a port outlived by its client reaches nothing.
    std::weak_ptr<driver> driver_;
};

class midiclient {
public:
    midiclient();
    // Gives up the client and, with it, its ports.
    ~midiclient();
    midiclient(const midiclient&) = delete;
    midiclient& operator=(const midiclient&) = delete;

    void Init(const QString& name);
    // 0 when no client could be made.
    std::uintptr_t Handle() const;
    std::int32_t Lasterror = 0;

    void CreateOutputPort(const QString& name, midiport& port);
    void CreateInputPort(const QString& name, midiport& port);

    int NumberOfSources();
    std::shared_ptr<midiendpoint> GetSource(int i);
    int NumberOfDestinations();
    std::shared_ptr<midiendpoint> GetDestination(int i);
    // Nothing: no port has an ID here.
    std::shared_ptr<midiendpoint> FindObjectByUniqueID(std::uint32_t id);

    // Sends every packet of the list to the destination from the port.
    void Send(midiport& port, const midiendpoint* destination, const midipacketlist& list);

    // The MIDI system underneath ("JACK", "ALSA", ...), or empty without a client.
    QString systemname() const;
    // Messages the MIDI system underneath lost since the client was made.
    std::uint64_t dropped() const;

private:
    std::shared_ptr<driver> driver_;
    QList<portinfo> sources_;
    QList<portinfo> destinations_;
};

// Sends one system-exclusive message to a destination through the live client.
class sysexsendrequest {
public:
    QByteArray Data;
    const midiendpoint* Destination = nullptr;
    std::int32_t Length = 0;
    std::int32_t Lasterror = 0;
    void Send();
};

} // namespace midiservice
