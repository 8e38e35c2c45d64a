#pragma once

#include "midi/midisr.h"

// Binds the MIDI protocol module to the program: positions go to the main window, log lines,
// the frames label and every message sent to the ports window (each built when there is none).
class midihost : public midisr::host {
public:
    static midihost& program();

    void updpoz(const QString& tc) override;
    bool loginvisible() override;
    void login(const QString& line) override;
    bool portsshown() override;
    void setmtcstr(const QString& frames) override;
    void outlong(const QByteArray& message) override;
    std::optional<QString> asktimecode(const QString& start) override;
};
