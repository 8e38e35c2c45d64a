// The MIDI classes over a real JACK server (the dummy driver), with peer programs made with
// RtMidi and libjack as other applications would make them. The server comes from the CTest
// fixture; JACK_DEFAULT_SERVER names it.
#include "jackpeers.h"
#include "platform/jackdriver.h"
#include "platform/midiservice.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>

using namespace midiservice;

namespace {

constexpr int patience = 10000; // ms to wait for something that must happen

struct clientcloser {
    void operator()(jack_client_t* c) const { jack_client_close(c); }
};
using jackclient = std::unique_ptr<jack_client_t, clientcloser>;

// A bare libjack client: to connect ports by hand, as a patchbay does, and to own ports.
struct rawpeer {
    std::atomic<bool> lost{false};
    jackclient client;
    explicit rawpeer(const char* name)
        : client(jack_client_open(name, JackNoStartServer, nullptr)) {
        if (!client)
            return;
        jack_on_shutdown(
            client.get(), [](void* self) { static_cast<rawpeer*>(self)->lost = true; }, this);
        jack_activate(client.get());
    }
    jack_port_t* addport(const char* name, unsigned long flags) {
        return jack_port_register(client.get(), name, JACK_DEFAULT_MIDI_TYPE, flags, 0);
    }
    QStringList connections(const QString& port) const {
        QStringList result;
        jack_port_t* p = jack_port_by_name(client.get(), port.toUtf8().constData());
        if (const char** names = p ? jack_port_get_all_connections(client.get(), p) : nullptr) {
            for (const char** n = names; *n; ++n)
                result << QString::fromUtf8(*n);
            jack_free(static_cast<void*>(names));
        }
        return result;
    }
    int connect(const QString& from, const QString& to) {
        return jack_connect(client.get(), from.toUtf8().constData(), to.toUtf8().constData());
    }
};

// Our input port, keeping each packet list and whether it came on the user-interface thread.
class recordingport : public midiport {
public:
    QList<QList<QByteArray>> lists;
    bool offthread = false;
    void Event_Read(const midiendpoint*, const midipacketlist& list) override {
        offthread = offthread || QThread::currentThread() != qApp->thread();
        QList<QByteArray> packets;
        for (int i = 0; i < list.Count(); ++i)
            packets << list.Item(i).DataMemory;
        lists << packets;
    }
    QList<QByteArray> all() const {
        QList<QByteArray> result;
        for (const auto& l : lists)
            result << l;
        return result;
    }
};

// The program's client as the ports window makes it.
struct ourclient {
    std::unique_ptr<midiclient> client = std::make_unique<midiclient>();
    midiport out;
    recordingport in;
    ourclient() {
        client->Init(QStringLiteral("CoreMIDI"));
        if (client->Handle() == 0)
            return;
        client->CreateOutputPort(QStringLiteral("outport"), out);
        client->CreateInputPort(QStringLiteral("inport"), in);
    }
    std::shared_ptr<midiendpoint> source(const QString& fullname) {
        for (int i = 0, n = client->NumberOfSources(); i < n; ++i)
            if (client->GetSource(i)->fullname() == fullname)
                return client->GetSource(i);
        return nullptr;
    }
    std::shared_ptr<midiendpoint> destination(const QString& fullname) {
        for (int i = 0, n = client->NumberOfDestinations(); i < n; ++i)
            if (client->GetDestination(i)->fullname() == fullname)
                return client->GetDestination(i);
        return nullptr;
    }
};

int sendsysex(const QByteArray& data, const midiendpoint* destination) {
    sysexsendrequest request;
    request.Data = data;
    request.Length = static_cast<std::int32_t>(data.size());
    request.Destination = destination;
    request.Send();
    return request.Lasterror;
}

class jackmidi : public ::testing::Test {
protected:
    void SetUp() override {
        // The machine's MIDI system, not the empty one that the test program starts with.
        midiservice::setdrivermaker({});
        ASSERT_TRUE(jackdriver::serverrunning())
            << "no JACK server named " << qgetenv("JACK_DEFAULT_SERVER").constData();
    }
};

} // namespace

TEST_F(jackmidi, OneClientWithBothPortsListsOnlyOtherClientsPorts) {
    rtsender sync("sync", "mtc out");
    jackreceiver deck("deck", "remote in");
    rawpeer patchbay("patchbay");
    ASSERT_EQ(patchbay.connect("sync:mtc out", "deck:remote in"), 0);

    ourclient us;
    ASSERT_NE(us.client->Handle(), 0u);
    EXPECT_EQ(us.client->systemname(), QStringLiteral("JACK"));
    EXPECT_EQ(us.out.Lasterror, 0);
    EXPECT_EQ(us.in.Lasterror, 0);

    QProcess lsp;
    lsp.start(QStringLiteral("jack_lsp"), {});
    ASSERT_TRUE(lsp.waitForFinished(patience));
    QStringList ours;
    for (const QString& line : QString::fromUtf8(lsp.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("CoreMIDI")))
            ours << line;
    ours.sort();
    EXPECT_EQ(ours, (QStringList{"CoreMIDI:inport", "CoreMIDI:outport"}));

    us.in.ConnectSource(*us.source(QStringLiteral("sync:mtc out")));
    ASSERT_EQ(us.in.Lasterror, 0);

    ASSERT_EQ(us.client->NumberOfSources(), 1);
    const auto source = us.client->GetSource(0);
    EXPECT_EQ(source->StringProperty(propertykey::model), QStringLiteral("sync"));
    EXPECT_EQ(source->StringProperty(propertykey::name), QStringLiteral("mtc out"));
    ASSERT_EQ(us.client->NumberOfDestinations(), 1);
    EXPECT_EQ(us.client->GetDestination(0)->fullname(), QStringLiteral("deck:remote in"));

    // Live connections (ours, or the source's to the deck) are no device patched to a port.
    EXPECT_EQ(source->BinaryProperty(propertykey::connectionuniqueid), std::nullopt);
}

// The output is linked to the one destination it sends to; links made by hand, also one to a
// destination the output is linked to later, are never taken down.
TEST_F(jackmidi, TheOutputIsLinkedToItsDestinationAndHandMadeLinksStay) {
    jackreceiver deck("deck", "remote in");
    jackreceiver spare("spare", "remote in");
    jackreceiver monitor("monitor", "in");
    rawpeer patchbay("patchbay");
    ourclient us;
    const auto toDeck = us.destination(QStringLiteral("deck:remote in"));
    const auto toSpare = us.destination(QStringLiteral("spare:remote in"));
    ASSERT_TRUE(toDeck && toSpare);
    ASSERT_EQ(patchbay.connect("CoreMIDI:outport", "monitor:in"), 0);
    ASSERT_EQ(patchbay.connect("CoreMIDI:outport", "spare:remote in"), 0);
    const auto links = [&] {
        QStringList l = patchbay.connections(QStringLiteral("CoreMIDI:outport"));
        l.sort();
        return l;
    };

    us.out.ConnectDestination(*toDeck);
    EXPECT_EQ(us.out.Lasterror, 0);
    EXPECT_EQ(links(), (QStringList{"deck:remote in", "monitor:in", "spare:remote in"}));
    us.out.ConnectDestination(*toSpare);
    EXPECT_EQ(links(), (QStringList{"monitor:in", "spare:remote in"}));
    us.out.ConnectDestination(*toDeck);
    us.out.DisconnectDestination();
    EXPECT_EQ(us.out.Lasterror, 0);
    EXPECT_EQ(links(), (QStringList{"monitor:in", "spare:remote in"}));
    // Nothing was sent on any of them.
    QTest::qWait(50);
    EXPECT_TRUE(deck.received().isEmpty() && spare.received().isEmpty());
    EXPECT_TRUE(monitor.received().isEmpty());

    // An input port has no destination.
    us.in.ConnectDestination(*toDeck);
    EXPECT_EQ(us.in.Lasterror, errnoport);
}

TEST_F(jackmidi, ReceivesWholeMessagesInOrderOnTheGuiThread) {
    rtsender sync("sync", "mtc out");
    ourclient us;
    const auto source = us.source(QStringLiteral("sync:mtc out"));
    ASSERT_NE(source, nullptr);
    us.in.ConnectSource(*source);
    ASSERT_EQ(us.in.Lasterror, 0);

    // A connection counts from the next cycle: numbered notes go until one arrives, then the
    // last one sent is awaited, so that nothing of the priming is still on its way.
    int sent = 0;
    while (us.in.lists.isEmpty() && sent < 500) {
        sync.send(bytes({0x80, sent++, 0}));
        QTest::qWait(10);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !us.in.lists.isEmpty() && us.in.all().last().at(1) == sent - 1; }, patience));
    us.in.lists.clear();

    QByteArray longsysex = bytes({0xF0, 0x7D});
    for (int i = 0; i < 300; ++i)
        longsysex.append(static_cast<char>(i % 128));
    longsysex.append(static_cast<char>(0xF7));
    const QList<QByteArray> messages{
        bytes({0x90, 0x3C, 0x7F}),
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}),
        bytes({0xF1, 0x23}),
        bytes({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7}),
        bytes({0xF8}),
        bytes({0xFE}),
        longsysex,
        bytes({0xB0, 0x07, 0x64}),
    };
    for (const QByteArray& m : messages)
        sync.send(m);
    ASSERT_TRUE(QTest::qWaitFor([&] { return us.in.all().size() >= messages.size(); }, patience));
    EXPECT_EQ(us.in.all(), messages);

    // A burst comes in a cycle or two, and so in a few lists rather than one per message.
    us.in.lists.clear();
    constexpr int burst = 64;
    for (int i = 0; i < burst; ++i)
        sync.send(i % 2 ? bytes({0xF8}) : bytes({0xF1, i}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return us.in.all().size() >= burst; }, patience));
    const QList<QByteArray> got = us.in.all();
    ASSERT_EQ(got.size(), burst);
    for (int i = 0; i < burst; ++i)
        EXPECT_EQ(got.at(i), i % 2 ? bytes({0xF8}) : bytes({0xF1, i})) << i;
    EXPECT_LT(us.in.lists.size(), burst / 4);
    EXPECT_FALSE(us.in.offthread);
}

TEST_F(jackmidi, SysexReachesTheReceiverAndSwitchingDestinationMovesOurConnection) {
    jackreceiver deck("deck", "remote in");
    jackreceiver spare("spare", "remote in");
    jackreceiver monitor("monitor", "in");
    rawpeer patchbay("patchbay");
    ourclient us;
    const auto toDeck = us.destination(QStringLiteral("deck:remote in"));
    const auto toSpare = us.destination(QStringLiteral("spare:remote in"));
    ASSERT_TRUE(toDeck && toSpare);
    // A connection the operator made by hand.
    ASSERT_EQ(patchbay.connect("CoreMIDI:outport", "monitor:in"), 0);

    // The very first message after the connection is made arrives, byte for byte.
    const QByteArray locate =
        bytes({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x21, 0x00, 0x00, 0x00, 0x00, 0xF7});
    ASSERT_EQ(sendsysex(locate, toDeck.get()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deck.received().isEmpty(); }, patience));
    EXPECT_EQ(deck.received(), QList<QByteArray>{locate});

    const QByteArray stop = bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7});
    ASSERT_EQ(sendsysex(stop, toSpare.get()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spare.received().isEmpty(); }, patience));
    EXPECT_EQ(spare.received(), QList<QByteArray>{stop});
    QStringList now = patchbay.connections(QStringLiteral("CoreMIDI:outport"));
    now.sort();
    EXPECT_EQ(now, (QStringList{"monitor:in", "spare:remote in"}));
    // The hand-made connection got everything; the deck only what was meant for it.
    EXPECT_EQ(monitor.received(), (QList<QByteArray>{locate, stop}));
    EXPECT_EQ(deck.received(), QList<QByteArray>{locate});

    // Length shorter than the data sends only that much.
    sysexsendrequest partial;
    partial.Data = stop + bytes({0x01, 0x02});
    partial.Length = static_cast<std::int32_t>(stop.size());
    partial.Destination = toSpare.get();
    partial.Send();
    EXPECT_EQ(partial.Lasterror, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spare.received().size() == 2; }, patience));
    EXPECT_EQ(spare.received().last(), stop);
}

TEST_F(jackmidi, VanishedPeersGiveErrorsAndNoCrash) {
    auto sync = std::make_unique<rtsender>("sync", "mtc out");
    auto deck = std::make_unique<jackreceiver>("deck", "remote in");
    ourclient us;
    const auto source = us.source(QStringLiteral("sync:mtc out"));
    const auto dest = us.destination(QStringLiteral("deck:remote in"));
    ASSERT_TRUE(source && dest);
    us.in.ConnectSource(*source);
    ASSERT_EQ(us.in.Lasterror, 0);
    ASSERT_EQ(sendsysex(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}), dest.get()), 0);

    // While sending and receiving, both peers go away.
    for (int i = 0; i < 20; ++i)
        sync->send(bytes({0xF8}));
    sync.reset();
    deck.reset();
    QTest::qWait(50);

    EXPECT_EQ(sendsysex(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7}), dest.get()), errnoendpoint);
    us.in.ConnectSource(*source);
    EXPECT_EQ(us.in.Lasterror, errnoendpoint);
    us.out.ConnectDestination(*dest);
    EXPECT_EQ(us.out.Lasterror, errnoendpoint);
    EXPECT_EQ(us.client->NumberOfSources(), 0);
    EXPECT_EQ(us.client->NumberOfDestinations(), 0);

    // A peer that comes back under the same name is the same endpoint to the program.
    jackreceiver again("deck", "remote in");
    EXPECT_EQ(sendsysex(bytes({0xF0, 0x7F, 0x7F, 0x06, 0x03, 0xF7}), dest.get()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.received().isEmpty(); }, patience));
}

namespace {
// The server of the tests that kill it (CTest's fixture starts it), killed and started again
// by the test. It is left running.
class fixtureserver {
public:
    ~fixtureserver() {
        if (!jackdriver::serverrunning())
            run("start");
    }
    bool run(const char* action) {
        return QProcess::execute(QStringLiteral("bash"),
                                 {QStringLiteral(PARLENT_JACK_SCRIPT), QString::fromUtf8(action),
                                  qEnvironmentVariable("JACK_DEFAULT_SERVER"),
                                  qEnvironmentVariable("XDG_RUNTIME_DIR")}) == 0;
    }
};
} // namespace

TEST_F(jackmidi, ServerKilledUnderTheClientThenRestarted) {
    fixtureserver server;
    auto peer = std::make_unique<rawpeer>("sync");
    ASSERT_NE(peer->addport("mtc out", JackPortIsOutput), nullptr);
    auto us = std::make_unique<ourclient>();
    ASSERT_NE(us->client->Handle(), 0u);
    const auto source = us->source(QStringLiteral("sync:mtc out"));
    ASSERT_NE(source, nullptr);
    us->in.ConnectSource(*source);
    ASSERT_EQ(us->in.Lasterror, 0);

    ASSERT_TRUE(server.run("kill"));
    const QByteArray stop = bytes({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7});
    // libjack tells the client when it notices; from then on every call fails at once.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return sendsysex(stop, source.get()) == errnoclient; }, patience));
    EXPECT_EQ(us->client->NumberOfSources(), 0);
    EXPECT_EQ(us->client->NumberOfDestinations(), 0);
    us->in.ConnectSource(*source);
    EXPECT_EQ(us->in.Lasterror, errnoclient);

    // A refresh without a server finds no client at all (there is no sequencer here either).
    // The new client is made before the old one goes, as a careless refresh would. The peer
    // goes first: libjack cannot close a lost client once the process has opened another, nor
    // one whose thread has not yet seen the server go (it cancels the thread mid-call).
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->lost.load(); }, patience));
    peer.reset();
    us = std::make_unique<ourclient>();
    EXPECT_EQ(us->client->Handle(), 0u);

    ASSERT_TRUE(server.run("start"));
    rawpeer back("deck");
    ASSERT_NE(back.addport("remote in", JackPortIsInput), nullptr);
    us = std::make_unique<ourclient>();
    ASSERT_NE(us->client->Handle(), 0u);
    ASSERT_EQ(us->client->NumberOfDestinations(), 1);
    EXPECT_EQ(us->client->GetDestination(0)->fullname(), QStringLiteral("deck:remote in"));
    us.reset();
}

TEST_F(jackmidi, EveryMessageArrivesAcrossRepeatedDestinationSwitches) {
    jackreceiver a("deck", "remote in");
    jackreceiver b("spare", "remote in");
    ourclient us;
    const auto toA = us.destination(QStringLiteral("deck:remote in"));
    const auto toB = us.destination(QStringLiteral("spare:remote in"));
    ASSERT_TRUE(toA && toB);
    // Back to back, two to each destination in turn: nothing lost, nothing to the wrong one.
    constexpr int messages = 40;
    QList<QByteArray> forA, forB;
    for (int i = 0; i < messages; ++i) {
        const QByteArray m = bytes({0xF0, 0x7D, i, 0xF7});
        const bool toSecond = (i / 2) % 2;
        (toSecond ? forB : forA) << m;
        ASSERT_EQ(sendsysex(m, toSecond ? toB.get() : toA.get()), 0);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return a.received().size() + b.received().size() >= messages; }, patience));
    QTest::qWait(100); // time for a stray message to show
    EXPECT_EQ(a.received(), forA);
    EXPECT_EQ(b.received(), forB);
}
