/*
 * Forwards the output device's events. Opening and closing are logged to the attached log and
 * reported to midiio so its output state follows; position callbacks are only logged, and
 * sent-data notices are ignored.
 */
#include "midi/MyWindowsMidiOutputMBS.h"

#include "midi/midiio.h"
#include "midi/midilog.h"

namespace {

void logline(const QPointer<midilog>& list, const QString& line) {
    if (list)
        list->addlast(line);
}

} // namespace

void MyWindowsMidiOutputMBS::DevicePositionCallback() {
    logline(list, QStringLiteral("Output: Position Callback"));
}

void MyWindowsMidiOutputMBS::DeviceDataSent() {}

void MyWindowsMidiOutputMBS::DeviceOpen() {
    logline(list, QStringLiteral("Output: Open"));
    midiio::instance()->moutopened();
}

void MyWindowsMidiOutputMBS::DeviceClose() {
    logline(list, QStringLiteral("Output: Close"));
    midiio::instance()->moutclosed();
}
