// The MIDI classes over the driver seam.
#include "platform/midiservice.h"

#include <QHash>

namespace midiservice {
namespace {
std::function<std::unique_ptr<driver>()>& maker() {
    static std::function<std::unique_ptr<driver>()> m;
    return m;
}
std::weak_ptr<driver>& live() {
    static std::weak_ptr<driver> d;
    return d;
}
QHash<QString, std::uint32_t>& ids() {
    static QHash<QString, std::uint32_t> h;
    return h;
}
QHash<std::uint32_t, QString>& names() {
    static QHash<std::uint32_t, QString> h;
    return h;
}
std::uint32_t idof(const QString& n) {
    auto it = ids().find(n);
    if (it != ids().end())
        return *it;
    const std::uint32_t id = static_cast<std::uint32_t>(ids().size() + 1);
    ids().insert(n, id);
    names().insert(id, n);
    return id;
}
} // namespace

std::unique_ptr<driver> makedriver() {
    return maker() ? maker()() : nullptr;
}
void setdrivermaker(std::function<std::unique_ptr<driver>()> m) {
    maker() = std::move(m);
}

std::optional<QString> midiobject::StringProperty(propertykey key) const {
    if (!info_)
        return std::nullopt;
    if (key == propertykey::name)
        return info_->port;
    if (key == propertykey::model)
        return info_->client;
    return std::nullopt;
}
std::optional<QByteArray> midiobject::BinaryProperty(propertykey key) const {
    if (!info_ || key != propertykey::connectionuniqueid || info_->connections.isEmpty())
        return std::nullopt;
    QByteArray b;
    for (const QString& c : info_->connections) {
        const std::uint32_t id = idof(c);
        b.append(reinterpret_cast<const char*>(&id), 4);
    }
    return b;
}
midiendpoint::midiendpoint(portinfo info) {
    info_ = std::move(info);
}
QString midiendpoint::fullname() const {
    return info_->fullname;
}
std::uint32_t midiendpoint::uniqueid() const {
    return idof(info_->fullname);
}
bool midipacketlist::FillList(const QList<midipacket>& packets) {
    packets_ = packets;
    return true;
}
midiport::midiport() : alive_(std::make_shared<bool>(true)) {}
midiport::~midiport() = default;
void midiport::ConnectSource(const midiendpoint& source) {
    auto d = live().lock();
    Lasterror = d ? d->connectsource(source.fullname()) : errnoclient;
}
void midiport::Event_Read(const midiendpoint*, const midipacketlist&) {}

midiclient::midiclient() = default;
midiclient::~midiclient() = default;
void midiclient::Init(const QString& name) {
    std::shared_ptr<driver> d = makedriver();
    if (d && d->open(name)) {
        driver_ = d;
        live() = d;
    }
}
std::uintptr_t midiclient::Handle() const {
    return driver_ ? 1 : 0;
}
void midiclient::CreateOutputPort(const QString& name, midiport&) {
    Lasterror = driver_ ? driver_->createoutput(name) : errnoclient;
}
void midiclient::CreateInputPort(const QString& name, midiport& port) {
    std::weak_ptr<bool> alive = port.alive_;
    midiport* p = &port;
    Lasterror = driver_ ? driver_->createinput(name,
                                               [alive, p](const QList<QByteArray>& packets) {
                                                   if (alive.expired())
                                                       return;
                                                   QList<midipacket> l;
                                                   for (const auto& b : packets)
                                                       l.append({b, 0});
                                                   midipacketlist list;
                                                   list.FillList(l);
                                                   p->Event_Read(nullptr, list);
                                               })
                        : errnoclient;
}
int midiclient::NumberOfSources() {
    sources_ = driver_ ? driver_->sources() : QList<portinfo>{};
    return static_cast<int>(sources_.size());
}
std::shared_ptr<midiendpoint> midiclient::GetSource(int i) {
    return std::make_shared<midiendpoint>(sources_.value(i));
}
int midiclient::NumberOfDestinations() {
    destinations_ = driver_ ? driver_->destinations() : QList<portinfo>{};
    return static_cast<int>(destinations_.size());
}
std::shared_ptr<midiendpoint> midiclient::GetDestination(int i) {
    return std::make_shared<midiendpoint>(destinations_.value(i));
}
std::shared_ptr<midiendpoint> midiclient::FindObjectByUniqueID(std::uint32_t id) {
    if (!driver_ || !names().contains(id))
        return nullptr;
    auto p = driver_->find(names().value(id));
    return p ? std::make_shared<midiendpoint>(*p) : nullptr;
}
void midiclient::Send(midiport&, const midiendpoint* destination, const midipacketlist& list) {
    for (int i = 0; i < list.Count(); ++i)
        Lasterror = driver_ && destination ? driver_->send(destination->fullname(),
                                                           list.Item(i).DataMemory)
                                           : errnoclient;
}
QString midiclient::systemname() const {
    return driver_ ? driver_->systemname() : QString();
}
void sysexsendrequest::Send() {
    auto d = live().lock();
    Lasterror = !d ? errnoclient
                : !Destination
                    ? errnoendpoint
                    : d->send(Destination->fullname(), Data.left(Length));
}
} // namespace midiservice
