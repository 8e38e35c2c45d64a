// A busy MIDI line into the program's input: 20,000 messages a second of clock, channel messages
// and system-exclusive messages for ten seconds, while the ports window shows its logs. It tells
// whether every line the parser must write reaches the input log in order, whether the main
// window's 50 ms timer keeps its pace, how long the log takes to repaint after a scroll, and
// what each kept row costs in memory. A bare RtMidi receiver on the same sender tells loss on
// the sending side from loss in the program.
//
// Usage: midiflood [--rate N] [--seconds S]
// Needs a running JACK server (JACK_DEFAULT_SERVER selects it); scripts/measure-midi starts one.
#include "midi/midiio.h"
#include "platform/midiservice.h"
#include "midibench.h"

#include "common/qvkey.h"
#include "midi/logview.h"
#include "midi/midilog.h"

#include <QScrollBar>

#include <rtmidi/RtMidi.h>

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <random>
#include <thread>

using midibench::ms;
using midibench::steady;
using namespace std::chrono_literals;

namespace {

constexpr const char* prog = "midiflood";

struct options {
    int rate = 20000;
    double seconds = 10;
};

options parse(int argc, char** argv) {
    options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            o.rate = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            o.seconds = std::atof(argv[i + 1]);
        else
            midibench::fail(prog, std::string("unknown option ") + argv[i]);
    }
    if (argc % 2 == 0)
        midibench::fail(prog, "usage: midiflood [--rate N] [--seconds S]");
    // The sequence number travels in 18 bits (a channel nibble and two data bytes).
    if (o.rate < 1000 || o.seconds <= 0 || o.rate * o.seconds > (1 << 18))
        midibench::fail(prog, "bad option value");
    return o;
}

// Message n of the flood. Of every ten: four timing clocks, two control changes, a note off, a
// pitch wheel, a note on (which the parser neither logs nor uses) and a universal
// non-real-time system-exclusive message. All but the clock carry n in their data bytes.
struct message {
    std::array<unsigned char, 8> bytes{};
    std::size_t size = 0;
};

bool isclock(int n) {
    const int k = n % 10;
    return k == 0 || k == 2 || k == 5 || k == 7;
}

message build(int n) {
    message m;
    const auto ch = static_cast<unsigned char>(n >> 14 & 15);
    const auto hi = static_cast<unsigned char>(n >> 7 & 127);
    const auto lo = static_cast<unsigned char>(n & 127);
    auto channel = [&](unsigned char status) {
        m.bytes = {static_cast<unsigned char>(status | ch), hi, lo};
        m.size = 3;
    };
    switch (n % 10) {
    case 1:
    case 9:
        channel(0xB0);
        break;
    case 3:
        channel(0x80);
        break;
    case 4:
        channel(0xE0);
        break;
    case 6:
        channel(0x90);
        break;
    case 8:
        m.bytes = {0xF0, 0x7E, 0x7F, 0x06, static_cast<unsigned char>(n >> 14 & 127), hi, lo, 0xF7};
        m.size = 8;
        break;
    default:
        m.bytes = {0xF8};
        m.size = 1;
        break;
    }
    return m;
}

// The number a message carries; nothing for the clock.
std::optional<int> seqof(const unsigned char* b, std::size_t size) {
    if (size == 3 && b[0] >= 0x80 && b[0] < 0xF0)
        return (b[0] & 15) << 14 | b[1] << 7 | b[2];
    if (size == 8 && b[0] == 0xF0)
        return b[4] << 14 | b[5] << 7 | b[6];
    return std::nullopt;
}

// The input log line the parser must write for message n, written out here by hand (upper-case
// hex, each byte followed by a blank); nothing for the note on.
std::optional<QString> expectedline(int n) {
    const message m = build(n);
    const char* prefix = nullptr;
    switch (m.bytes[0] & 0xF0) {
    case 0xB0:
        prefix = "control change: ";
        break;
    case 0x80:
        prefix = "note off: ";
        break;
    case 0xE0:
        prefix = "Pitch Wheel: ";
        break;
    case 0xF0:
        prefix = m.bytes[0] == 0xF8 ? "realtime: " : "parsesysx: ";
        break;
    default:
        return std::nullopt;
    }
    QString line = QLatin1String(prefix);
    for (std::size_t i = 0; i < m.size; ++i)
        line += QStringLiteral("%1 ").arg(m.bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

// Runs on JACK's process thread.
struct barereceiver {
    std::atomic<int> received{0};
    int clocks = 0;
    int reordered = 0;
    int gaps = 0;
    int widestgap = 0;
    int last = -1;

    static void callback(double, std::vector<unsigned char>* m, void* self) {
        auto* r = static_cast<barereceiver*>(self);
        if (m->size() == 1 && (*m)[0] == 0xF8) {
            ++r->clocks;
        } else if (const std::optional<int> seq = seqof(m->data(), m->size())) {
            if (*seq <= r->last)
                ++r->reordered;
            int next = r->last + 1;
            while (isclock(next))
                ++next;
            if (*seq > next) {
                ++r->gaps;
                r->widestgap = std::max(r->widestgap, *seq - r->last - 1);
            }
            r->last = *seq;
        }
        r->received.fetch_add(1, std::memory_order_release);
    }
};

struct logcheck {
    qsizetype rows = 0;
    qsizetype expected = 0;
    int lost = 0;
    int reordered = 0;
    int twice = 0; // an expected line that stands twice
    int wrong = 0; // lines that are no expected line
    QString firstwrong;
    bool identical = false;
    // Runs of lost lines, and the most messages sent between the two kept lines around one: a
    // client that JACK found late loses one period's messages at a time.
    int gaps = 0;
    int widestgap = 0;
};

// The rows the flood added to the input log, oldest first, against the lines expected.
logcheck check(const midilog& log, qsizetype before, int messages) {
    logcheck r;
    r.rows = log.rows() - before;
    std::vector<bool> seen(static_cast<std::size_t>(messages), false);
    int clocks = 0, expectedclocks = 0, last = -1;
    r.identical = true;
    int next = 0; // the message whose line the next row should be, for the identity check
    for (qsizetype row = r.rows - 1; row >= 0; --row) {
        const QString& line = log.row(row);
        while (next < messages && !expectedline(next))
            ++next;
        if (next >= messages || *expectedline(next) != line)
            r.identical = false;
        ++next;
        if (line == QLatin1String("realtime: F8 ")) {
            ++clocks;
            continue;
        }
        const QByteArray hex = line.section(QLatin1String(": "), 1).toLatin1();
        const QByteArray b = QByteArray::fromHex(hex);
        const std::optional<int> seq =
            seqof(reinterpret_cast<const unsigned char*>(b.constData()), b.size());
        if (!seq || *seq >= messages || expectedline(*seq) != line) {
            if (r.wrong++ == 0)
                r.firstwrong = line;
            continue;
        }
        if (seen[static_cast<std::size_t>(*seq)]) {
            ++r.twice;
            continue;
        }
        seen[static_cast<std::size_t>(*seq)] = true;
        if (*seq < last)
            ++r.reordered;
        last = *seq;
    }
    if (next < messages)
        for (int n = next; n < messages; ++n)
            if (expectedline(n))
                r.identical = false;
    int lastkept = -1;
    bool ingap = false;
    for (int n = 0; n < messages; ++n) {
        if (!expectedline(n))
            continue;
        ++r.expected;
        if (isclock(n)) {
            ++expectedclocks;
        } else if (!seen[static_cast<std::size_t>(n)]) {
            ++r.lost;
            r.gaps += ingap ? 0 : 1;
            ingap = true;
        } else {
            if (ingap)
                r.widestgap = std::max(r.widestgap, n - lastkept - 1);
            ingap = false;
            lastkept = n;
        }
    }
    if (ingap)
        r.widestgap = std::max(r.widestgap, messages - lastkept - 1);
    r.lost += std::max(0, expectedclocks - clocks);
    r.twice += std::max(0, clocks - expectedclocks);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const options opt = parse(argc, argv);
    midibench::prepareenv();
    QApplication app(argc, argv);
    const int messages = static_cast<int>(opt.rate * opt.seconds);

    midibench::jackclient jack(prog);
    auto sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "floodsender");
    static std::atomic<int> senderwarnings{0};
    sender->setErrorCallback(
        [](RtMidiError::Type, const std::string&, void*) { senderwarnings.fetch_add(1); });
    sender->openVirtualPort("flood");
    barereceiver bare;
    auto receiver = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "bare");
    receiver->ignoreTypes(false, false, false);
    receiver->setCallback(&barereceiver::callback, &bare);
    receiver->openVirtualPort("in");

    {
        midibench::program p(prog);
        // The operator watches the logs: the ports window is up, so scrolling paints for real.
        p.ports->show();
        p.ports->macsetupsources();
        p.ports->openmin(QStringLiteral("floodsender:flood"));
        if (!p.ports->minopen->lit)
            midibench::fail(prog, "the ports window did not open floodsender:flood");
        if (!jack.connect("floodsender:flood", "bare:in"))
            midibench::fail(prog, "cannot connect floodsender:flood to bare:in");
        midibench::rununtil([] { return false; }, 200);

        // Everything the measurement keeps is in place before the first memory reading.
        std::vector<steady::time_point> ticks;
        ticks.reserve(static_cast<std::size_t>(opt.seconds * 20 * 4 + 1000));
        std::vector<double> repaints;
        repaints.reserve(static_cast<std::size_t>(opt.seconds * 10 * 4 + 1000));
        bool flooding = false;
        QObject::connect(p.main->Timer1, &QTimer::timeout, p.main, [&] {
            if (flooding)
                ticks.push_back(steady::now());
        });
        std::mt19937 random(4711);
        QTimer scroller;
        scroller.setInterval(100);
        QObject::connect(&scroller, &QTimer::timeout, [&] {
            QScrollBar* bar = p.ports->eListin->verticalScrollBar();
            bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(random));
            const steady::time_point start = steady::now();
            p.ports->eListin->viewport()->repaint();
            repaints.push_back(ms(steady::now() - start));
        });
        const midilog& log = *p.ports->login;
        const qsizetype rowsbefore = log.rows();
        const long long rssbefore = midibench::vmrss();
        const int xrunsbefore = jack.xruns();

        std::atomic<bool> done{false};
        double sendseconds = 0;
        flooding = true;
        scroller.start();
        const steady::time_point floodstart = steady::now();
        std::thread player([&] {
            const steady::time_point start = steady::now();
            auto next = start;
            // A millisecond's messages at a time: small enough batches that RtMidi's own output
            // ring never fills between two JACK periods.
            for (int n = 0; n < messages;) {
                for (int k = 0; k < opt.rate / 1000 && n < messages; ++k, ++n) {
                    const message m = build(n);
                    sender->sendMessage(m.bytes.data(), m.size);
                }
                next += std::chrono::milliseconds(1);
                std::this_thread::sleep_until(next);
            }
            sendseconds = ms(steady::now() - start) / 1000;
            done.store(true, std::memory_order_release);
        });

        // Until the sender is done and the log and the bare receiver have stopped growing.
        qsizetype lastrows = -1;
        int lastbare = -1;
        steady::time_point still = steady::now();
        midibench::rununtil(
            [&] {
                const steady::time_point now = steady::now();
                if (log.rows() != lastrows || bare.received.load() != lastbare) {
                    lastrows = log.rows();
                    lastbare = bare.received.load();
                    still = now;
                }
                return done.load(std::memory_order_acquire) && now - still > 500ms;
            },
            static_cast<int>(opt.seconds * 1000) + 30000, 20);
        flooding = false;
        scroller.stop();
        player.join();
        const long long rssafter = midibench::vmrss();
        const int xruns = jack.xruns() - xrunsbefore;
        receiver->closePort();

        double maxlate = 0;
        int late = 0;
        steady::time_point previous = floodstart;
        for (const steady::time_point t : ticks) {
            const double lateness = ms(t - previous) - 50;
            maxlate = std::max(maxlate, lateness);
            late += lateness > 100 ? 1 : 0;
            previous = t;
        }
        const logcheck lines = check(log, rowsbefore, messages);
        int expectedclocks = 0;
        for (int n = 0; n < messages; ++n)
            expectedclocks += isclock(n) ? 1 : 0;

        std::printf("midiflood: %d messages in %.2f s (%d a second asked), JACK period %u frames "
                    "at %u Hz (%.3f ms)\n",
                    messages, sendseconds, opt.rate, jack.period(), jack.rate(), jack.periodms());
        const double perperiod = opt.rate * jack.periodms() / 1000;
        std::printf("  bare receiver   %d of %d received, %d clocks of %d, %d reordered; "
                    "sender ring full %d times\n",
                    bare.received.load(), messages, bare.clocks, expectedclocks, bare.reordered,
                    senderwarnings.load());
        if (bare.gaps > 0)
            std::printf("                  gaps: %d, the widest %d messages (a period holds "
                        "%.0f)\n",
                        bare.gaps, bare.widestgap, perperiod);
        std::printf("  input log       %lld rows of %lld expected: lost %d, reordered %d, twice "
                    "%d, wrong %d%s\n",
                    static_cast<long long>(lines.rows), static_cast<long long>(lines.expected),
                    lines.lost, lines.reordered, lines.twice, lines.wrong,
                    lines.identical ? " (identical to the expected lines)" : "");
        if (lines.wrong > 0)
            std::printf("                  first wrong line: \"%s\"\n",
                        qPrintable(lines.firstwrong));
        if (lines.gaps > 0)
            std::printf("                  gaps: %d, the widest %d messages (a period holds "
                        "%.0f)\n",
                        lines.gaps, lines.widestgap, perperiod);
        std::printf("  50 ms timer     %zu ticks, most late %.1f ms, %d more than 100 ms late\n",
                    ticks.size(), maxlate, late);
        std::printf("  log scroll      %zu repaints, median %.3f ms, max %.3f ms\n",
                    repaints.size(), midibench::percentile(repaints, 0.5),
                    repaints.empty() ? 0.0 : *std::max_element(repaints.begin(), repaints.end()));
        std::printf("  memory          %+.1f MB for %lld rows kept: %.0f bytes a row\n",
                    static_cast<double>(rssafter - rssbefore) / (1 << 20),
                    static_cast<long long>(lines.rows),
                    lines.rows > 0 ? static_cast<double>(rssafter - rssbefore) /
                                         static_cast<double>(lines.rows)
                                   : 0.0);
        std::printf("  JACK xruns      %d\n", xruns);
        std::printf("  driver drops    %llu (messages the program's own input ring lost)\n",
                    static_cast<unsigned long long>(midiio::existing()->macclient->dropped()));
        std::fflush(stdout);
    }
    receiver.reset();
    sender.reset();
    return 0;
}
