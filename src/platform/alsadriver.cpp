/*
 * Puts RtMidi's ALSA backend behind the driver interface. open makes one RtMidiIn and one
 * RtMidiOut; createoutput and createinput then make the virtual ports and record their full names
 * in own, so that listings and connections leave them out. Messages come in on RtMidi's thread
 * through onmessage, wait in received under lock and are handed out by the delivery.
 * connectsource, routeoutput and send each reopen the one RtMidi port of a direction at the index
 * of a listed name, and every RtMidi call goes through attempt, whose bool tells whether it
 * worked.
 */
#include "platform/alsadriver.h"

#include "platform/mididelivery.h"
#include "platform/midiservice.h"
#include "platform/rtfailure.h"

#include <QRegularExpression>
#include <QSet>

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace midiservice {

portinfo alsaportinfo(const QString& rtmidiname) {
    // The numbers go first: otherwise the colon in "128:0" would be taken as the client separator.
    // For example "Thru 14:0" becomes "Thru", with no colon, so its port is "Thru" and its client
    // is empty.
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = rtmidiname;
    name.remove(numbers);
    portinfo info;
    info.fullname = rtmidiname;
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        info.port = name;
    } else {
        info.client = name.left(colon);
        info.port = name.mid(colon + 1);
    }
    return info;
}

struct alsadriver::impl {
    QString clientname;
    QString inname, outname;
    QSet<QString> own; // full names of our two ports
    QString source;    // the source our input is connected to
    QString connected; // the destination our output is connected to
    // RtMidi's warnings are not failures here: listing goes on past a port that went away.
    rtfailure fail{false};

    std::mutex lock;
    QList<QByteArray> received; // guarded by lock
    // The delivery's pull swaps the whole queue out under the lock, so each message is handed out
    // once while the input thread keeps appending to a fresh list.
    delivery input{[this] {
        std::lock_guard<std::mutex> g(lock);
        return std::exchange(received, {});
    }};
    // After what their callbacks use, so that they are gone (their threads joined) first.
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;

    ~impl() {
        in.reset();
        out.reset();
    }

    // RtMidi's input thread.
    static void onmessage(double, std::vector<unsigned char>* message, void* arg) {
        auto* d = static_cast<impl*>(arg);
        // An empty message queues nothing and wakes nobody.
        if (!message || message->empty())
            return;
        {
            std::lock_guard<std::mutex> g(d->lock);
            d->received << QByteArray(reinterpret_cast<const char*>(message->data()),
                                      static_cast<qsizetype>(message->size()));
        }
        // The wake comes after the lock is released, so the pull it triggers does not wait on this
        // thread.
        d->input.wake();
    }

    template <typename F> bool attempt(F&& f) { return fail.attempt(std::forward<F>(f)); }

    QList<QString> names(RtMidi& api) {
        QList<QString> result;
        // A failure in the middle leaves the names gathered up to that point; empty names are
        // skipped.
        attempt([&] {
            const unsigned int count = api.getPortCount();
            for (unsigned int i = 0; i < count; ++i) {
                const std::string name = api.getPortName(i);
                if (!name.empty())
                    result << QString::fromStdString(name);
            }
        });
        return result;
    }

    int indexof(RtMidi& api, const QString& fullname) { return names(api).indexOf(fullname); }

    QList<portinfo> list(RtMidi* api) {
        QList<portinfo> result;
        if (!api)
            return result;
        for (const QString& name : names(*api))
            if (!own.contains(name))
                result << alsaportinfo(name);
        return result;
    }

    // Our port is the one named like it that was not there before we made it; RtMidi does not
    // tell its numbers, and another client may carry our name.
    void rememberown(const QList<QString>& before, const QList<QString>& after,
                     const QString& portname) {
        for (const QString& name : after) {
            const portinfo info = alsaportinfo(name);
            // Both checks are needed: a new name alone could be another client's port, and a
            // matching name alone could be one that was there before.
            if (!before.contains(name) && info.client == clientname && info.port == portname)
                own.insert(name);
        }
    }
};

alsadriver::alsadriver() : d_(std::make_unique<impl>()) {}

alsadriver::~alsadriver() = default;

bool alsadriver::open(const QString& clientname) {
    // A client is opened only once; a second call changes nothing.
    if (d_->in || d_->out)
        return false;
    const std::string name = clientname.toStdString();
    const bool made = d_->attempt([&] {
        d_->in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, name);
        d_->out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, name);
        d_->in->setErrorCallback(&rtfailure::onerror, &d_->fail);
        d_->out->setErrorCallback(&rtfailure::onerror, &d_->fail);
    });
    // Both are dropped after any failure, so open may be tried again from scratch.
    if (!made) {
        d_->in.reset();
        d_->out.reset();
        return false;
    }
    d_->clientname = clientname;
    return true;
}

int alsadriver::createoutput(const QString& portname) {
    if (!d_->out)
        return errnoclient;
    // A second call keeps the port made by the first and reports success.
    if (!d_->outname.isEmpty())
        return 0;
    // Our output is a port others read from: it shows among the input side's ports.
    const QList<QString> before = d_->names(*d_->in);
    if (!d_->attempt([&] { d_->out->openVirtualPort(portname.toStdString()); }))
        return errnoport;
    d_->outname = portname;
    d_->rememberown(before, d_->names(*d_->in), portname);
    return 0;
}

int alsadriver::createinput(const QString& portname, packetsink sink) {
    if (!d_->in)
        return errnoclient;
    // The sink is taken even when the port already exists, so a repeated call replaces where
    // packets go.
    d_->input.setsink(std::move(sink));
    if (!d_->inname.isEmpty())
        return 0;
    const QList<QString> before = d_->names(*d_->out);
    const bool made = d_->attempt([&] {
        // System-exclusive, timing and active-sensing messages are all let through, which the time
        // code and reassembly parsing need.
        d_->in->ignoreTypes(false, false, false);
        d_->in->setCallback(&impl::onmessage, d_.get());
        d_->in->openVirtualPort(portname.toStdString());
    });
    if (!made)
        return errnoport;
    d_->inname = portname;
    d_->rememberown(before, d_->names(*d_->out), portname);
    return 0;
}

QList<portinfo> alsadriver::sources() {
    return d_->list(d_->in.get());
}

QList<portinfo> alsadriver::destinations() {
    return d_->list(d_->out.get());
}

int alsadriver::connectsource(const QString& fullname) {
    if (!d_->in)
        return errnoclient;
    if (d_->inname.isEmpty())
        return errnoport;
    const int index = d_->indexof(*d_->in, fullname);
    // Our own ports are refused, so the input is never connected to our own output.
    if (index < 0 || d_->own.contains(fullname))
        return errnoendpoint;
    // RtMidi subscribes one sender to its port: the new source takes the old one's place.
    const bool done = d_->attempt([&] {
        if (d_->in->isPortOpen())
            d_->in->closePort();
        d_->in->openPort(static_cast<unsigned int>(index), d_->inname.toStdString());
    });
    // After a failure no source is recorded, since the old connection may already be closed.
    d_->source = done ? fullname : QString();
    return done ? 0 : errnoendpoint;
}

int alsadriver::routeoutput(const QString& destination) {
    if (!d_->out)
        return errnoclient;
    if (d_->outname.isEmpty())
        return errnoport;
    // An empty destination only disconnects, and the result is 0 whether or not the close worked.
    if (destination.isEmpty()) {
        d_->connected.clear();
        d_->attempt([&] {
            if (d_->out->isPortOpen())
                d_->out->closePort();
        });
        return 0;
    }
    // Sending again to the current destination keeps the link instead of closing and reopening the
    // port for each message.
    if (destination == d_->connected && d_->out->isPortOpen())
        return 0;
    const int index = d_->indexof(*d_->out, destination);
    if (index < 0 || d_->own.contains(destination))
        return errnoendpoint;
    // RtMidi links its output to one destination: the new one takes the old one's place.
    d_->connected.clear();
    const bool moved = d_->attempt([&] {
        if (d_->out->isPortOpen())
            d_->out->closePort();
        d_->out->openPort(static_cast<unsigned int>(index), d_->outname.toStdString());
    });
    if (!moved)
        return errnoendpoint;
    d_->connected = destination;
    return 0;
}

int alsadriver::send(const QString& destination, const QByteArray& message) {
    if (!d_->out)
        return errnoclient;
    if (d_->outname.isEmpty())
        return errnoport;
    if (message.isEmpty())
        return errnomessage;
    if (destination.isEmpty())
        return errnoendpoint;
    // Routing comes first: a message for another destination moves the single output link there
    // before it is sent.
    if (const int r = routeoutput(destination); r != 0)
        return r;
    const bool sent = d_->attempt([&] {
        d_->out->sendMessage(reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<size_t>(message.size()));
    });
    return sent ? 0 : errnomessage;
}

QString alsadriver::systemname() const {
    return QStringLiteral("ALSA");
}

} // namespace midiservice
