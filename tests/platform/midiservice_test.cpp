/*
 * Checks the MIDI service layer against a fake driver that each fixture installs, so clients,
 * ports, endpoints and send requests run without hardware and the fake's recorded fields (routed,
 * connected, sent, clientsmade) can be compared with what was asked. Each test makes a client with
 * Init, takes a source or destination count before fetching endpoints, and creates ports on the
 * client before connecting or sending; failures show up in each object's Lasterror. Separate tests
 * cover filling packet lists, splitting rtmidi port names into client and port, and the delivery
 * object that hands stored messages from a foreign thread to the user-interface thread in order.
 */
#include "fakemididriver.h"
#include "platform/alsadriver.h"
#include "platform/mididelivery.h"
#include "platform/midiservice.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace midiservice;

namespace {

// An input port that keeps what it was handed.
class recordingport : public midiport {
public:
    // One entry per packet list as delivered, holding the bytes of each packet in order, so a test
    // can compare a whole burst at once.
    QList<QList<QByteArray>> lists;
    // Copies out the DataMemory of every item rather than keeping the list itself.
    void Event_Read(const midiendpoint*, const midipacketlist& list) override {
        QList<QByteArray> packets;
        for (int i = 0; i < list.Count(); ++i)
            packets << list.Item(i).DataMemory;
        lists << packets;
    }
};

class midiservicetest : public ::testing::Test {
protected:
    std::shared_ptr<fakemidi> m = std::make_shared<fakemidi>();
    // Built from m, which is declared first and so already exists when this member is initialised.
    fakemidiinstalled installed{m};

    std::unique_ptr<midiclient> makeclient() {
        auto c = std::make_unique<midiclient>();
        // Every client gets the name "CoreMIDI"; the port creation test checks that the fake saw
        // it.
        c->Init(QStringLiteral("CoreMIDI"));
        return c;
    }
};

} // namespace

// The first part given to fakemidi::port comes back as the model and the second as the name; an
// empty model reads as nullopt.
TEST_F(midiservicetest, EndpointsCarryNamesAndModelsButNoConnectionIds) {
    m->sources = {fakemidi::port("synchroniser", "timecode out"), fakemidi::port("", "bare")};
    auto client = makeclient();
    ASSERT_EQ(client->NumberOfSources(), 2);
    const auto first = client->GetSource(0);
    EXPECT_EQ(first->StringProperty(propertykey::name), QStringLiteral("timecode out"));
    EXPECT_EQ(first->StringProperty(propertykey::model), QStringLiteral("synchroniser"));
    EXPECT_EQ(client->GetSource(1)->StringProperty(propertykey::model), std::nullopt);
    // Index 2 with two sources is past the end, so the result is null.
    EXPECT_EQ(client->GetSource(2), nullptr);
    // A port's live connections are not a device patched to it.
    EXPECT_EQ(first->BinaryProperty(propertykey::connectionuniqueid), std::nullopt);
}

// Linking to a destination succeeds only for an output port; an input port gets errnoport, the
// fake's routeerror comes back as Lasterror, and once the client is gone the port reports
// errnoclient.
TEST_F(midiservicetest, OnlyAnOutputPortOnALiveClientIsLinkedToADestination) {
    m->destinations = {fakemidi::port("deck", "remote in")};
    auto client = makeclient();
    client->NumberOfDestinations();
    const auto dest = client->GetDestination(0);
    midiport out;
    recordingport in;
    client->CreateOutputPort(QStringLiteral("outport"), out);
    client->CreateInputPort(QStringLiteral("inport"), in);

    out.ConnectDestination(*dest);
    EXPECT_EQ(out.Lasterror, 0);
    EXPECT_EQ(m->routed, QStringLiteral("deck:remote in"));
    in.ConnectDestination(*dest);
    EXPECT_EQ(in.Lasterror, errnoport);
    out.DisconnectDestination();
    EXPECT_EQ(out.Lasterror, 0);
    // Disconnecting leaves the fake with an empty route.
    EXPECT_EQ(m->routed, QString());

    m->routeerror = 5;
    out.ConnectDestination(*dest);
    EXPECT_EQ(out.Lasterror, 5);
    m->routeerror = 0;
    // The port and endpoint outlive the client; the next connect must report errnoclient.
    client.reset();
    out.ConnectDestination(*dest);
    EXPECT_EQ(out.Lasterror, errnoclient);
}

// With noclient set the driver refuses a client: the handle is 0, the destination count is 0, and
// both port creation and a sysex send report errnoclient.
TEST_F(midiservicetest, NoClientGivesHandleZeroAndErrors) {
    m->noclient = true;
    auto client = makeclient();
    EXPECT_EQ(client->Handle(), 0u);
    midiport out;
    client->CreateOutputPort(QStringLiteral("outport"), out);
    EXPECT_EQ(client->Lasterror, errnoclient);
    EXPECT_EQ(client->NumberOfDestinations(), 0);

    sysexsendrequest request;
    request.Data = QByteArray("\xF0\x7F\xF7", 3);
    request.Length = 3;
    // Made straight from a fake port rather than from a client, so the missing client is the only
    // thing the send can fail on.
    const midiendpoint dest(fakemidi::port("deck", "in"));
    request.Destination = &dest;
    request.Send();
    EXPECT_EQ(request.Lasterror, errnoclient);
}

TEST_F(midiservicetest, PortCreationReportsTheDriversError) {
    // Only input port creation fails, so the output port made first still leaves Lasterror at 0.
    m->inputerror = 7;
    auto client = makeclient();
    ASSERT_NE(client->Handle(), 0u);
    EXPECT_EQ(m->clientname, QStringLiteral("CoreMIDI"));
    midiport out;
    client->CreateOutputPort(QStringLiteral("outport"), out);
    EXPECT_EQ(client->Lasterror, 0);
    recordingport in;
    client->CreateInputPort(QStringLiteral("inport"), in);
    EXPECT_EQ(client->Lasterror, 7);
    EXPECT_EQ(m->outportname, QStringLiteral("outport"));
    // A port whose creation failed connects nothing.
    in.ConnectSource(midiendpoint(fakemidi::port("a", "b")));
    // The port never got created, so the connect fails with errnoport and the fake records no
    // connection.
    EXPECT_EQ(in.Lasterror, errnoport);
    EXPECT_TRUE(m->connected.isEmpty());
}

TEST_F(midiservicetest, InputPortReceivesListsAndADestroyedPortNothing) {
    m->sources = {fakemidi::port("synchroniser", "out")};
    auto client = makeclient();
    client->NumberOfSources();
    auto in = std::make_unique<recordingport>();
    client->CreateInputPort(QStringLiteral("inport"), *in);
    ASSERT_EQ(client->Lasterror, 0);
    in->ConnectSource(*client->GetSource(0));
    EXPECT_EQ(in->Lasterror, 0);
    EXPECT_EQ(m->connected, QList<QString>{QStringLiteral("synchroniser:out")});

    const QList<QByteArray> burst{QByteArray("\xF1\x01", 2), QByteArray("\xF8", 1)};
    // The fake hands both packets over as one list, so the port sees a single list of two.
    m->receive(burst);
    ASSERT_EQ(in->lists.size(), 1);
    EXPECT_EQ(in->lists.first(), burst);

    // The driver still holds the sink; what it delivers now must not reach the dead port.
    in.reset();
    // Nothing is checked after this call; the test passes if the delivery returns.
    m->receive(burst);
}

// An endpoint from a destroyed client is reused once a second client exists; the sends reach the
// same fake destination by name.
TEST_F(midiservicetest, EndpointTakenBeforeARefreshStillSendsThroughTheNewClient) {
    m->destinations = {fakemidi::port("deck", "remote in")};
    auto client = makeclient();
    client->NumberOfDestinations();
    const auto dest = client->GetDestination(0);
    recordingport in;
    client->CreateInputPort(QStringLiteral("inport"), in);

    client.reset();
    EXPECT_EQ(m->clientsalive, 0);
    in.ConnectSource(*dest);
    EXPECT_EQ(in.Lasterror, errnoclient); // the old port died with its client
    client = makeclient();
    EXPECT_EQ(m->clientsmade, 2);

    sysexsendrequest request;
    request.Data = QByteArray("\xF0\x7F\x7F\x06\x02\xF7", 6);
    request.Destination = dest.get();
    struct lengthcase {
        int length;
        QByteArray sent;
    };
    // Length 6 sends all six bytes, 99 is beyond the data and still sends only those six, and 2
    // sends just the first two bytes.
    for (const lengthcase& c : {lengthcase{6, request.Data}, lengthcase{99, request.Data},
                                lengthcase{2, request.Data.left(2)}}) {
        // Cleared each round, so each case is checked for exactly one send.
        m->sent.clear();
        request.Length = c.length;
        request.Send();
        EXPECT_EQ(request.Lasterror, 0) << c.length;
        ASSERT_EQ(m->sent.size(), 1) << c.length;
        EXPECT_EQ(m->sent.first().first, QStringLiteral("deck:remote in"));
        EXPECT_EQ(m->sent.first().second, c.sent) << c.length;
    }

    // A null destination gives errnoendpoint, and the fake's senderror of 3 then comes back as
    // Lasterror.
    request.Destination = nullptr;
    request.Send();
    EXPECT_EQ(request.Lasterror, errnoendpoint);
    m->senderror = 3;
    request.Destination = dest.get();
    request.Send();
    EXPECT_EQ(request.Lasterror, 3);
}

TEST_F(midiservicetest, ClientSendsEveryPacketOfAList) {
    m->destinations = {fakemidi::port("deck", "remote in")};
    auto client = makeclient();
    client->NumberOfDestinations();
    midiport out;
    client->CreateOutputPort(QStringLiteral("outport"), out);
    midipacketlist list;
    ASSERT_TRUE(list.FillList({{QByteArray("\x90\x3C\x7F", 3), 0}, {QByteArray("\xF8", 1), 0}}));
    // Each packet of the list goes to the fake as its own send, so two packets give two entries.
    client->Send(out, client->GetDestination(0).get(), list);
    EXPECT_EQ(client->Lasterror, 0);
    ASSERT_EQ(m->sent.size(), 2);
    EXPECT_EQ(m->sent.at(1).second, QByteArray("\xF8", 1));

    midiport notcreated;
    client->Send(notcreated, client->GetDestination(0).get(), list);
    EXPECT_EQ(client->Lasterror, errnoport);
}

TEST(midipacketlist, AnEmptyPacketCannotBeListed) {
    midipacketlist list;
    EXPECT_TRUE(list.FillList({{QByteArray("\xF8", 1), 0}}));
    EXPECT_EQ(list.Count(), 1);
    // One empty packet makes the fill fail and leaves the list empty, dropping the one packet from
    // the fill before; an empty input fills successfully.
    EXPECT_FALSE(list.FillList({{QByteArray("\xF8", 1), 0}, {QByteArray(), 0}}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.FillList({}));
}

// The trailing sequencer number pair after the last space is dropped, the client runs to the first
// colon so later colons stay in the port, a name with no colon has an empty client, and fullname
// keeps the whole string.
TEST(alsaportinfo, SplitsClientAndPortAndDropsTheSequencerNumbers) {
    struct namecase {
        const char* rtmidi;
        const char* client;
        const char* port;
    };
    for (const namecase& c : {
             namecase{"Midi Through:Midi Through Port-0 14:0", "Midi Through",
                      "Midi Through Port-0"},
             namecase{"CoreMIDI:outport 128:0", "CoreMIDI", "outport"},
             namecase{"UM-ONE:UM-ONE MIDI 1 20:0", "UM-ONE", "UM-ONE MIDI 1"},
             namecase{"deck:port:with colon 129:3", "deck", "port:with colon"},
             namecase{"lonely", "", "lonely"},
         }) {
        const portinfo info = alsaportinfo(QString::fromUtf8(c.rtmidi));
        EXPECT_EQ(info.client, QString::fromUtf8(c.client)) << c.rtmidi;
        EXPECT_EQ(info.port, QString::fromUtf8(c.port)) << c.rtmidi;
        EXPECT_EQ(info.fullname, QString::fromUtf8(c.rtmidi));
    }
}

// The hand-over from a driver's own thread to the user-interface thread.
class deliverytest : public ::testing::Test {
protected:
    // Guards stored between the sender thread's store and the fetch callback that delivery runs.
    std::mutex lock;
    QList<QByteArray> stored;
    std::unique_ptr<delivery> d = std::make_unique<delivery>([this] {
        std::lock_guard<std::mutex> g(lock);
        // std::exchange hands back everything stored so far and leaves stored empty, so each
        // message is fetched exactly once.
        return std::exchange(stored, {});
    });
    void store(const QByteArray& message) {
        {
            std::lock_guard<std::mutex> g(lock);
            stored << message;
        }
        // Called after the lock is released, so a fetch that follows the wake-up can take it.
        d->wake();
    }
};

TEST_F(deliverytest, ForeignThreadMessagesArriveInOrderOnTheGuiThread) {
    QList<QByteArray> got;
    int lists = 0;
    bool onguithread = true;
    d->setsink([&](const QList<QByteArray>& packets) {
        // Stays true only if every call ran on the application's thread.
        onguithread = onguithread && QThread::currentThread() == qApp->thread();
        got << packets;
        ++lists;
    });
    constexpr int count = 500;
    std::thread sender([this] {
        for (int i = 0; i < count; ++i)
            store(QByteArray::number(i));
    });
    // The sender finishes before the event loop runs, so all 500 messages are waiting when the
    // first wake-up is handled.
    sender.join();
    // qWaitFor runs the event loop for up to 10 seconds, and that loop is where the sink gets
    // called.
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == count; }, 10000));
    ASSERT_EQ(got.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(got.at(i), QByteArray::number(i));
    EXPECT_TRUE(onguithread);
    // Everything stored before the user-interface thread looked was one wake-up.
    EXPECT_EQ(lists, 1);
}

// The first list's handler stores a second message and runs a nested loop with qWait; the second
// list must wait until that handler returns, so depth never exceeds 1 and the order stays first,
// second.
TEST_F(deliverytest, ANestedEventLoopInTheSinkDoesNotCutIntoAList) {
    QList<QByteArray> order;
    int depth = 0, deepest = 0;
    d->setsink([&](const QList<QByteArray>& packets) {
        deepest = std::max(deepest, ++depth);
        if (order.isEmpty()) {
            store("second"); // arrives while the handler of the first list runs its own loop
            QTest::qWait(50);
        }
        order << packets;
        --depth;
    });
    store("first");
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, (QList<QByteArray>{"first", "second"}));
    EXPECT_EQ(deepest, 1);
}

// Covers a delivery destroyed from inside its own sink and one destroyed with a wake-up still
// pending; in the second case the sink must not run, so calls stays at 1.
TEST_F(deliverytest, DestroyedInsideItsSinkOrWithWakeUpsPending) {
    int calls = 0;
    d->setsink([&](const QList<QByteArray>&) {
        ++calls;
        d.reset();
    });
    store("one");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    QCoreApplication::processEvents(); // the waker's own deferred deletion

    d = std::make_unique<delivery>([] { return QList<QByteArray>{"x"}; });
    d->setsink([&](const QList<QByteArray>&) { ++calls; });
    d->wake();
    // Destroyed right after wake and before any events are processed.
    d.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}
