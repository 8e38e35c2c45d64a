#pragma once

#include "platform/midiservice.h"

// Our input port: everything that arrives goes to the MIDI input parser, packet by packet.
class mymacmidiport : public midiservice::midiport {
public:
    void Event_Read(const midiservice::midiendpoint* source,
                    const midiservice::midipacketlist& list) override;
};
