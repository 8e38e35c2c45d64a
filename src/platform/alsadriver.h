#pragma once

#include "platform/mididriver.h"

#include <memory>

namespace midiservice {

// The ALSA sequencer through RtMidi, for machines without a JACK server. RtMidi gives each
// direction a sequencer client of its own (both named after our client), a virtual "inport"
// and "outport" on them, and connects one port at a time: a source connected later replaces
// the one before, and linking the output to another destination moves it there.
class alsadriver : public driver {
public:
    alsadriver();
    ~alsadriver() override;
    alsadriver(const alsadriver&) = delete;
    alsadriver& operator=(const alsadriver&) = delete;

    bool open(const QString& clientname) override;
    int createoutput(const QString& portname) override;
    int createinput(const QString& portname, packetsink sink) override;
    QList<portinfo> sources() override;
    QList<portinfo> destinations() override;
    int connectsource(const QString& fullname) override;
    int routeoutput(const QString& destination) override;
    int send(const QString& destination, const QByteArray& message) override;
    QString systemname() const override;

    struct impl;

private:
    std::unique_ptr<impl> d_;
};

// A port as RtMidi names it on ALSA, "client:port 128:0", split into its client and port
// names without the sequencer's numbers (they change from run to run); the whole name is its
// full name.
portinfo alsaportinfo(const QString& rtmidiname);

} // namespace midiservice
