#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// The device-style MIDI layer: the machine's MIDI ports seen as numbered input and output
// devices that are opened one object per device, with device events. It runs over RtMidi on
// JACK when a JACK server is running, on the ALSA sequencer otherwise.
//
// Every object is made, used and destroyed on the user-interface thread, but for Idle. The
// device events are raised there too, one at a time and between other handlers: what RtMidi's
// thread receives is queued and handed over the way the other MIDI layer does it.
namespace devmidi {

// Error numbers in Lasterror (0 is success). The ports window names 1 for an output and 4 for
// an input as "in use": a device that another object of this layer holds open.
inline constexpr std::int32_t erroutputinuse = 1;
inline constexpr std::int32_t errnodevice = 2; // no device with that number, or it went away
inline constexpr std::int32_t errinputinuse = 4;
inline constexpr std::int32_t errnotopen = 5;
inline constexpr std::int32_t errnosystem = 6;    // the MIDI system refused
inline constexpr std::int32_t errbadmessage = 11; // not a message this call can send

// The longest message SendData sends: what one cycle of the MIDI system surely carries.
inline constexpr qsizetype maxlongmessage = 4096;

struct deviceinfo {
    QString Name;
};

class hub;

// Enumeration of the devices, the idle pump, the last error and the loss counters; the device
// classes have them all.
class midisystem {
public:
    midisystem();
    virtual ~midisystem();
    midisystem(const midisystem&) = delete;
    midisystem& operator=(const midisystem&) = delete;

    // Devices in the MIDI system's order; never the ports of this layer's own devices.
    int NumberOfMidiInputDevices();
    deviceinfo InputDevice(int index);
    int NumberOfMidiOutputDevices();
    deviceinfo OutputDevice(int index);

    // Lets the layer deliver what is waiting. Any thread; never blocks. Virtual so that a test
    // can watch the polling thread's calls.
    virtual void Idle();

    // Counted for the whole layer since its first object was made: long messages too big for
    // an input's buffer, and messages dropped because the user-interface thread fell behind.
    std::uint64_t DataLost() const;
    std::uint64_t EventsLost() const;

    std::int32_t Lasterror = 0;

protected:
    std::shared_ptr<hub> hub_;
};

// One input device. What it receives after Start arrives as DeviceData (a message of up to
// three bytes), DeviceLongData (a system-exclusive message), DeviceError (bytes that are no
// short message) or DeviceLongError (a long message bigger than the buffer: its first bytes).
// The first integer of each is the time in ms since Start.
class midiinput : public midisystem {
public:
    midiinput();
    // Releasing an open device closes it without a close event.
    ~midiinput() override;

    void Open(int deviceid, int buffersize);
    void Start();
    void Close();
    bool isopen() const;

    // Device events, raised on the user-interface thread.
    virtual void DeviceLongError(std::int32_t n, const QByteArray& data);
    virtual void DeviceLongData(std::int32_t n, const QByteArray& data);
    virtual void DeviceError(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4);
    virtual void DeviceOpen();
    virtual void DeviceClose();
    virtual void DeviceData(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4);

    struct impl;

private:
    std::unique_ptr<impl> d_;
};

// One output device.
class midioutput : public midisystem {
public:
    midioutput();
    // Releasing an open device closes it without a close event.
    ~midioutput() override;

    void Open(int deviceid);
    void Close();
    bool isopen() const;
    // A short message: a status byte and as many data bytes as it takes.
    void SendMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Any bytes as one message, up to maxlongmessage; DeviceDataSent follows.
    void SendData(const QByteArray& data);

    // Device events, raised on the user-interface thread. This layer has no streams, so
    // DevicePositionCallback is never raised by it.
    virtual void DevicePositionCallback();
    virtual void DeviceDataSent();
    virtual void DeviceOpen();
    virtual void DeviceClose();

    struct impl;

private:
    std::unique_ptr<impl> d_;
};

} // namespace devmidi
