// The MIDI ports window: the port layer. The client, our two ports, the endpoint lists behind
// the popups, opening and closing, and sending.
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "midi/midiio.h"
#include "midi/mymacmidiport.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"

#include <QComboBox>
#include <QtEndian>

#include <cstring>

using midiservice::midiclient;
using midiservice::midiendpoint;
using midiservice::propertykey;

void midiio::Refreshmidi() {
    macrefreshmidi();
}

void midiio::macrefreshmidi() {
    // One client of ours at a time: the old one and its ports go before the new one is made.
    macinport.reset();
    macoutport.reset();
    macclient.reset();
    macclient = std::make_unique<midiclient>();
    macclient->Init(QStringLiteral("CoreMIDI"));
    if (macclient->Handle() == 0) {
        toolkit::messagebox(QStringLiteral("Couldn't create a MIDI Client..."));
        toolkit::quit(0);
        return;
    }
    macoutport = std::make_unique<midiservice::midiport>();
    macclient->CreateOutputPort(QStringLiteral("outport"), *macoutport);
    if (macclient->Lasterror != 0)
        toolkit::messagebox(QStringLiteral("MidiClient MBS Init failed: ") +
                            QString::number(macclient->Lasterror));
    // An output that stays open across the refresh stays linked: the new port is linked to it.
    else if (moutopen->lit && maccurrentdest)
        macoutport->ConnectDestination(*maccurrentdest);
    macsetupdestinations();
    macinport = std::make_unique<mymacmidiport>();
    macclient->CreateInputPort(QStringLiteral("inport"), *macinport);
    if (macclient->Lasterror != 0)
        toolkit::messagebox(QStringLiteral("MidiClient MBS Init failed: ") +
                            QString::number(macclient->Lasterror));
    macsetupsources();
}

namespace {

// The popup's rows and the endpoint array, filled the same way for sources and destinations.
template <typename Count, typename Get>
void fillendpoints(midiio& w, QComboBox& popup, QList<std::shared_ptr<midiendpoint>>& endpoints,
                   Count count, Get get) {
    endpoints.clear();
    popup.clear();
    const int n = count();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<midiendpoint> e = get(i);
        if (!e)
            continue;
        const QString name = w.cfstring(e->StringProperty(propertykey::name));
        const QString model = w.cfstring(e->StringProperty(propertykey::model));
        const QString device = w.macgetdevicenames(*e);
        QString row = model + QLatin1Char(':') + name;
        if (!device.isEmpty())
            row += QLatin1Char(':') + device;
        popup.addItem(row);
        endpoints.append(std::move(e));
    }
    // An empty popup stays without a selection.
    if (popup.count() > 0)
        popup.setCurrentIndex(0);
}

} // namespace

void midiio::macsetupdestinations() {
    fillendpoints(
        *this, *midiout, macrealDestinations, [this] { return macclient->NumberOfDestinations(); },
        [this](int i) { return macclient->GetDestination(i); });
}

void midiio::macsetupsources() {
    fillendpoints(
        *this, *midiin, macrealsources, [this] { return macclient->NumberOfSources(); },
        [this](int i) { return macclient->GetSource(i); });
}

QString midiio::cfstring(const std::optional<QString>& s) {
    return s.value_or(QString());
}

QString midiio::macgetdevicenames(const midiendpoint& endpoint) {
    const std::optional<QByteArray> ids = endpoint.BinaryProperty(propertykey::connectionuniqueid);
    if (!ids || !macclient)
        return {};
    // Whole 32-bit values only: a short tail is not an ID.
    for (qsizetype off = 0; off + 4 <= ids->size(); off += 4) {
        std::uint32_t id = 0;
        std::memcpy(&id, ids->constData() + off, sizeof id);
        if (id == 0)
            continue;
        if (std::shared_ptr<midiendpoint> o = macclient->FindObjectByUniqueID(id))
            return cfstring(o->StringProperty(propertykey::name));
    }
    return {};
}

int midiio::lastmatch(const QComboBox& popup, const QString& name) {
    int match = -1;
    for (int i = 0; i < popup.count(); ++i)
        if (popup.itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            match = i;
    return match;
}

void midiio::openmin(const QString& name) {
    minopen->setlit(macopenmidiin(name));
    midiin->setEnabled(!minopen->lit);
}

void midiio::openmout(const QString& name) {
    moutopen->setlit(macopenmidiout(name));
    midiout->setEnabled(!moutopen->lit);
}

bool midiio::macopenmidiin(const QString& name) {
    const int k = lastmatch(*midiin, name);
    if (k < 0 || k >= macrealsources.size() || !macinport) {
        maccurrentsource.reset();
        midiin->setEnabled(true);
        return false;
    }
    maccurrentsource = macrealsources[k];
    macinport->ConnectSource(*maccurrentsource);
    inputline(QStringLiteral("inport.connectSource ") + QString::number(macinport->Lasterror));
    return true;
}

bool midiio::macopenmidiout(const QString& name) {
    const int k = lastmatch(*midiout, name);
    if (k < 0 || k >= macrealDestinations.size()) {
        maccurrentdest.reset();
        midiout->setEnabled(true);
        return false;
    }
    maccurrentdest = macrealDestinations[k];
    // Linked now, not at the first message: a patchbay shows the route while the key is lit,
    // and the first command leaves in the next cycle.
    std::int32_t e = midiservice::errnoport;
    if (macoutport) {
        macoutport->ConnectDestination(*maccurrentdest);
        e = macoutport->Lasterror;
    }
    outputline(QStringLiteral("outport.connectSource ") + QString::number(e));
    return true;
}

void midiio::closemin() {
    // The source stays connected: its time code keeps moving the position.
    minopen->setlit(false);
    midiin->setEnabled(true);
}

void midiio::closemout() {
    if (macoutport && maccurrentdest)
        macoutport->DisconnectDestination();
    maccurrentdest.reset();
    moutopen->setlit(false);
    midiout->setEnabled(true);
}

void midiio::outlong(const QByteArray& message) {
    if (isVisible())
        outputline(QStringLiteral("Output: Long Data ") +
                   qvsr::mb2hex(message, static_cast<std::int32_t>(message.size())));
    macoutlong(message);
}

void midiio::macoutlong(const QByteArray& message) {
    if (!moutopen->lit)
        return;
    midiservice::sysexsendrequest request;
    request.Data = message;
    request.Destination = maccurrentdest.get();
    request.Length = static_cast<std::int32_t>(message.size());
    request.Send();
    if (request.Lasterror != 0)
        macmidierror(0, request.Lasterror);
}

// The failed request's number, not the client's: the client's last operation succeeded, and a
// box reading "0" would tell the operator nothing.
void midiio::macmidierror(std::int32_t kind, std::int32_t error) {
    const std::int32_t e = error;
    QString text = QString::number(e);
    if (kind == 0)
        text += e == 1 ? QStringLiteral(": Output In Use") : QStringLiteral(": Output unknown");
    else
        text += e == 4 ? QStringLiteral(": Input In Use") : QStringLiteral(": Input unknown");
    toolkit::messagebox(text);
}

void midiio::outshort(const QByteArray& message) {
    if (isVisible())
        outputline(QStringLiteral("Output: Short Data ") +
                   qvsr::mb2hex(message, static_cast<std::int32_t>(message.size())));
    outshort0(message);
}

void midiio::outshort0(const QByteArray& message) {
    macoutshort(message);
}

void midiio::macoutshort(const QByteArray& message) {
    midiservice::midipacket packet;
    packet.DataMemory = message;
    midiservice::midipacketlist list;
    if (!list.FillList({packet}))
        toolkit::messagebox(QStringLiteral("packs bad"));
    if (moutopen->lit && macclient && macoutport)
        macclient->Send(*macoutport, maccurrentdest.get(), list);
}
