#pragma once

#include "platform/winmidi.h"

#include <QPointer>

class midilog;

// The program's input device of the device-style layer: logs its opening and closing and its
// errors at the bottom of its log, keeps the input key in step, and hands what it receives to
// the MIDI input parser.
class MyWindowsMidiInputMBS : public devmidi::midiinput {
public:
    // The log the events write to.
    QPointer<midilog> list;

    void DeviceLongError(std::int32_t n, const QByteArray& data) override;
    void DeviceLongData(std::int32_t n, const QByteArray& data) override;
    void DeviceError(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4) override;
    void DeviceOpen() override;
    void DeviceClose() override;
    void DeviceData(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4) override;
};
