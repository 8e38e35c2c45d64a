// The MIDI ports window: the device-style port layer. The popups list devices by name under a
// "Select" row, an open finds its device again by name, and the devices' own events light the
// keys. Nothing in the program calls this layer.
#include "common/config.h"
#include "common/qvkey.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/MyWindowsMidiInputMBS.h"
#include "midi/MyWindowsMidiOutputMBS.h"
#include "platform/toolkit.h"
#include "platform/winmidi.h"

#include <QComboBox>

namespace {

void selectrow(QComboBox& popup) {
    popup.clear();
    popup.addItem(QStringLiteral("Select"));
    popup.setCurrentIndex(0);
}

// The first device whose name matches, ignoring case; -1 when none.
template <typename Count, typename Name> int firstmatch(const QString& name, Count count, Name at) {
    for (int i = 0, n = count(); i < n; ++i)
        if (at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void midiio::setwinmidi(std::unique_ptr<devmidi::midisystem> m) {
    {
        std::lock_guard<std::mutex> g(winmidilock_);
        winmidi.swap(m);
    }
    // The old object goes here, on this thread, once the polling thread can no longer reach it.
}

void midiio::idlewinmidi() {
    std::lock_guard<std::mutex> g(winmidilock_);
    if (winmidi)
        winmidi->Idle();
}

void midiio::winRefreshmidi() {
    selectrow(*midiin);
    selectrow(*midiout);
    setwinmidi(std::make_unique<devmidi::midisystem>());
    for (int i = 0, n = winmidi->NumberOfMidiInputDevices(); i < n; ++i)
        midiin->addItem(winmidi->InputDevice(i).Name);
    for (int i = 0, n = winmidi->NumberOfMidiOutputDevices(); i < n; ++i)
        midiout->addItem(winmidi->OutputDevice(i).Name);
}

bool midiio::winopenmidiin(const QString& name) {
    // Before the first refresh no device is known.
    if (!winmidi)
        return false;
    const int index = firstmatch(
        name, [this] { return winmidi->NumberOfMidiInputDevices(); },
        [this](int i) { return winmidi->InputDevice(i).Name; });
    if (index < 0)
        return false;
    // Releasing the old device closes it without an event, and drops the events it still has
    // queued, a close event among them: whether it is open or was closed a moment ago, the key
    // must not go on claiming it.
    const bool replacing = wininput != nullptr;
    wininput = std::make_unique<MyWindowsMidiInputMBS>();
    if (replacing)
        minclosed();
    wininput->list = login;
    wininput->Open(index, 65536);
    if (wininput->Lasterror != 0) {
        winmidierror(1);
        return false;
    }
    wininput->Start();
    if (wininput->Lasterror != 0) {
        winmidierror(1);
        return false;
    }
    config::putconfig(QStringLiteral("midiin"), name);
    return true;
}

bool midiio::winopenmidiout(const QString& name) {
    if (!winmidi)
        return false;
    const int index = firstmatch(
        name, [this] { return winmidi->NumberOfMidiOutputDevices(); },
        [this](int i) { return winmidi->OutputDevice(i).Name; });
    if (index < 0)
        return false;
    const bool replacing = winOutput != nullptr;
    winOutput = std::make_unique<MyWindowsMidiOutputMBS>();
    if (replacing)
        moutclosed();
    winOutput->list = logout;
    winOutput->Open(index);
    if (winOutput->Lasterror != 0) {
        winmidierror(0);
        return false;
    }
    config::putconfig(QStringLiteral("midiout"), name);
    return true;
}

void midiio::winoutshort(const QByteArray& message) {
    // The key may stand for the other layer's output: without a device of ours, nothing goes.
    if (!moutopen->lit || !winOutput)
        return;
    const auto byte = [&message](qsizetype i) {
        return i < message.size() ? static_cast<std::uint8_t>(message[i]) : std::uint8_t{0};
    };
    winOutput->SendMessage(byte(0), byte(1), byte(2));
    const std::int32_t e = winOutput->Lasterror;
    if (e == 0)
        return;
    toolkit::messagebox(QString::number(e));
    if (winOutput)
        winOutput->Close();
    if (wininput)
        wininput->Close();
}

void midiio::winoutlong(const QByteArray& message) {
    if (!moutopen->lit || !winOutput)
        return;
    winOutput->SendData(message);
    if (winOutput->Lasterror == 0)
        return;
    winmidierror(0);
    if (winOutput)
        winOutput->Close();
    moutclosed();
    if (wininput)
        wininput->Close();
    minclosed();
}

void midiio::winmidierror(std::int32_t kind) {
    QString text;
    if (kind == 0) {
        const std::int32_t e = winOutput ? winOutput->Lasterror : 0;
        text = QString::number(e) +
               (e == 1 ? QStringLiteral(": Output In Use") : QStringLiteral(": Output unknown"));
    } else {
        const std::int32_t e = wininput ? wininput->Lasterror : 0;
        text = QString::number(e) +
               (e == 4 ? QStringLiteral(": Input In Use") : QStringLiteral(": Input unknown"));
    }
    toolkit::messagebox(text);
}

void midiio::minopened() {
    minopen->setlit(true);
}

void midiio::minclosed() {
    minopen->setlit(false);
}

void midiio::moutopened() {
    moutopen->setlit(true);
}

void midiio::moutclosed() {
    moutopen->setlit(false);
}
