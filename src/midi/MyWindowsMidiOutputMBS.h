#pragma once

#include "platform/winmidi.h"

#include <QPointer>

class midilog;

// The program's output device of the device-style layer: logs its opening and closing at the
// bottom of its log and keeps the output key in step.
class MyWindowsMidiOutputMBS : public devmidi::midioutput {
public:
    // The log the events write to.
    QPointer<midilog> list;

    void DevicePositionCallback() override;
    void DeviceDataSent() override;
    void DeviceOpen() override;
    void DeviceClose() override;
};
