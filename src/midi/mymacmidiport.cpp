#include "midi/mymacmidiport.h"

#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midisr.h"

#include <QPointer>

void mymacmidiport::Event_Read(const midiservice::midiendpoint*,
                               const midiservice::midipacketlist& list) {
    // The lines of one packet list reach the input log as one update.
    const QPointer<midiio> w = midiio::existing();
    if (w)
        w->login->beginburst();
    for (int i = 0; i < list.Count(); ++i)
        midisr::parsemidimb3(list.Item(i).DataMemory);
    if (w)
        w->login->endburst();
}
