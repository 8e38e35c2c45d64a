#pragma once

#include "platform/mididriver.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// An in-memory MIDI system for tests: the sources and destinations that the test lists, every
// message sent, and packets handed to the input port on demand. The test keeps a shared
// `fakemidi` and installs a maker that builds drivers over it; the state outlives the drivers,
// so a refresh (a new client) sees the same system.
struct fakemidi {
    QList<midiservice::portinfo> sources;
    QList<midiservice::portinfo> destinations;
    // No client can be made while this is set.
    bool noclient = false;
    // Errors the next port creations, connections and sends report.
    int outputerror = 0;
    int inputerror = 0;
    int connecterror = 0;
    int routeerror = 0;
    int senderror = 0;

    // What the program did.
    QList<std::pair<QString, QByteArray>> sent; // destination, message
    QList<QString> connected;                   // sources connected to the input port
    QString routed;                             // the destination our output is linked to
    int clientsmade = 0;
    int clientsalive = 0;
    QString clientname, inportname, outportname;

    // The messages sent, without their destinations.
    QList<QByteArray> messages() const {
        QList<QByteArray> m;
        for (const auto& [destination, message] : sent)
            m << message;
        return m;
    }

    midiservice::packetsink sink;
    // Hands a packet list to the program as the live client's input port would.
    void receive(const QList<QByteArray>& packets) {
        if (sink)
            sink(packets);
    }

    static midiservice::portinfo port(const QString& client, const QString& name) {
        return {client, name, client + QLatin1Char(':') + name};
    }
};

class fakedriver : public midiservice::driver {
public:
    explicit fakedriver(std::shared_ptr<fakemidi> m) : m_(std::move(m)) {}
    ~fakedriver() override {
        if (open_) {
            --m_->clientsalive;
            m_->sink = nullptr;
        }
    }
    bool open(const QString& clientname) override {
        if (m_->noclient)
            return false;
        open_ = true;
        ++m_->clientsmade;
        ++m_->clientsalive;
        m_->clientname = clientname;
        m_->routed.clear(); // a new client's ports have no links yet
        return true;
    }
    int createoutput(const QString& portname) override {
        m_->outportname = portname;
        return m_->outputerror;
    }
    int createinput(const QString& portname, midiservice::packetsink sink) override {
        m_->inportname = portname;
        m_->sink = std::move(sink);
        return m_->inputerror;
    }
    QList<midiservice::portinfo> sources() override { return m_->sources; }
    QList<midiservice::portinfo> destinations() override { return m_->destinations; }
    int connectsource(const QString& fullname) override {
        if (m_->connecterror == 0)
            m_->connected << fullname;
        return m_->connecterror;
    }
    int routeoutput(const QString& destination) override {
        if (m_->routeerror == 0)
            m_->routed = destination;
        return m_->routeerror;
    }
    int send(const QString& destination, const QByteArray& message) override {
        if (m_->senderror == 0)
            m_->sent.append({destination, message});
        return m_->senderror;
    }
    QString systemname() const override { return QStringLiteral("test"); }

private:
    std::shared_ptr<fakemidi> m_;
    bool open_ = false;
};

// Installs a maker of fake drivers over `m`; an empty MIDI system is all that tests see
// otherwise, so no test reaches the machine's MIDI system by chance.
inline void installfakemidi(std::shared_ptr<fakemidi> m) {
    midiservice::setdrivermaker([m] { return std::make_unique<fakedriver>(m); });
}

// Installs a fake MIDI system over `m` for the life of the object, then an empty one.
class fakemidiinstalled {
public:
    explicit fakemidiinstalled(std::shared_ptr<fakemidi> m) { installfakemidi(std::move(m)); }
    ~fakemidiinstalled() { installfakemidi(std::make_shared<fakemidi>()); }
    fakemidiinstalled(const fakemidiinstalled&) = delete;
    fakemidiinstalled& operator=(const fakemidiinstalled&) = delete;
};
