// The main window: the keys that take a timecode from the keypad (In, Out, Offset, Locate).
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "cuelist/Main.h"
#include "display/keybd.h"
#include "midi/midisr.h"
#include "platform/toolkit.h"

void Main::tcentry(qvkey* k) {
    const QString start = toolkit::controlkey() ? QStringLiteral("22:22:22:22") : k->caption;
    if (const std::optional<QString> t = keybd::ask(start))
        k->setcaption(*t);
}

void Main::tcout_action() {
    tcentry(tcout);
}

void Main::tcin_action() {
    tcentry(tcin);
}

void Main::klocate_action() {
    kcmd[0]->setlit(false);
    kcmd[1]->setlit(false);
    klocate->setlit(midisr::locate());
    // In test mode the simulated position jumps to the target; the next tick shows it.
    if (klocate->lit && ktest->lit)
        pozfrms = qvsr::str2frms(midisr::lastlocate);
}

void Main::tcoffset_action() {
    if (tcoffset->lit) {
        // The applied offset is the key's caption: taking it off moves every cue back exactly.
        setoffset(-qvsr::str2frms(tcoffset->caption));
        tcoffset->setlit(false);
        tcoffset->setcaption(QStringLiteral("00:00:00:00"));
        return;
    }
    // No start value: the keypad shows what it held last.
    const std::optional<QString> t = keybd::ask(std::nullopt);
    if (!t)
        return;
    tcoffset->setcaption(*t);
    const std::int32_t d = qvsr::str2frms(*t);
    if (d != 0) {
        tcoffset->setlit(true);
        setoffset(d);
    }
}
