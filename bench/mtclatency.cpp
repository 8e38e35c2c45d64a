// How long the operator waits: from the last quarter frame of a time code cycle leaving a
// sender to the display window's text changing in the program, beside the time JACK alone
// takes to hand the same message to a bare RtMidi receiver in the same run.
//
// Usage: mtclatency [--reports N] [--warmup N] [--gap-ms G]
// Needs a running JACK server (JACK_DEFAULT_SERVER selects it); scripts/measure-midi starts one.
#include "midibench.h"

#include "common/qvkey.h"
#include "common/qvsr.h"
#include "common/statictext.h"
#include "midi/midihost.h"
#include "midi/midisr.h"

#include <QScrollBar>

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

using midibench::ms;
using midibench::steady;

namespace {

constexpr const char* prog = "mtclatency";

// The first cycle reports this frame; each cycle is two frames later than the last.
constexpr int firstframe = 2;

struct options {
    int reports = 1000;
    int warmup = 50;
    double gapms = 1.0; // between quarter frames; 10 is the pace of real 25 fps time code
};

options parse(int argc, char** argv) {
    options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reports") == 0)
            o.reports = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--warmup") == 0)
            o.warmup = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--gap-ms") == 0)
            o.gapms = std::atof(argv[i + 1]);
        else
            midibench::fail(prog, std::string("unknown option ") + argv[i]);
    }
    if (argc % 2 == 0)
        midibench::fail(prog, "usage: mtclatency [--reports N] [--warmup N] [--gap-ms G]");
    if (o.reports < 1 || o.warmup < 0 || o.gapms <= 0)
        midibench::fail(prog, "bad option value");
    return o;
}

// One cycle's time for every cycle of the run, filled once per cycle by one thread.
struct timeline {
    explicit timeline(int n) : at(static_cast<std::size_t>(n)) {}
    std::vector<steady::time_point> at;
    std::atomic<int> count{0};
    int strays = 0; // reports of no cycle of ours, or a cycle seen twice

    void put(int cycle, steady::time_point t) {
        if (cycle < 0 || cycle >= static_cast<int>(at.size()) ||
            at[static_cast<std::size_t>(cycle)] != steady::time_point{}) {
            ++strays;
            return;
        }
        at[static_cast<std::size_t>(cycle)] = t;
        count.fetch_add(1, std::memory_order_release);
    }
};

int cycleof(int frames) {
    return (frames - firstframe) % 2 == 0 ? (frames - firstframe) / 2 : -1;
}

// The quarter frame `piece` of the cycle that reports `frames`.
unsigned char quarterframe(int frames, int piece) {
    const int f = frames % 25, s = frames / 25 % 60, m = frames / 1500 % 60, h = frames / 90000;
    const int rate = 1 << 5; // 25 frames per second
    const int nibble[] = {f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15, (h | rate) >> 4};
    return static_cast<unsigned char>(piece << 4 | nibble[piece]);
}

// The bare receiver: it rebuilds each cycle's position from the nibbles, as any receiver
// does, and notes when the last one arrived. Runs on JACK's process thread.
struct barereceiver {
    explicit barereceiver(int cycles) : seen(cycles) {}
    timeline seen;
    int nibble[8] = {};

    static void callback(double, std::vector<unsigned char>* m, void* self) {
        const steady::time_point now = steady::now();
        auto* r = static_cast<barereceiver*>(self);
        if (m->size() != 2 || (*m)[0] != 0xF1)
            return;
        const int piece = (*m)[1] >> 4;
        r->nibble[piece] = (*m)[1] & 15;
        if (piece != 7)
            return;
        const int* n = r->nibble;
        const int frames = (n[0] | n[1] << 4) + (n[2] | n[3] << 4) * 25 +
                           (n[4] | n[5] << 4) * 1500 + ((n[6] | n[7] << 4) & 0x1F) * 90000;
        r->seen.put(cycleof(frames), now);
    }
};

// The program's own binding of the MIDI module, with a stopwatch on the position: when the
// display's text differs after a report, that report's cycle is done.
class meterhost : public midisr::host {
public:
    explicit meterhost(int cycles) : changed(cycles), entered(cycles) {}
    timeline changed;
    timeline entered; // when the parser reported the position

    void updpoz(const QString& tc) override {
        const steady::time_point in = steady::now();
        midihost::program().updpoz(tc);
        const QString& text = display1::existing()->Line1->text();
        if (text == last_)
            return;
        const steady::time_point now = steady::now();
        last_ = text;
        const int cycle = cycleof(qvsr::str2frms(tc));
        entered.put(cycle, in);
        changed.put(cycle, now);
    }
    bool loginvisible() override { return midihost::program().loginvisible(); }
    void login(const QString& line) override { midihost::program().login(line); }
    bool portsshown() override { return midihost::program().portsshown(); }
    void setmtcstr(const QString& frames) override { midihost::program().setmtcstr(frames); }
    void outlong(const QByteArray& message) override { midihost::program().outlong(message); }

private:
    QString last_;
};

// Cue i covers the frames (i-1, i], so every report lands in a cue of its own.
void loadcues(Main& m, int cues) {
    QList<cuedata> list;
    list.reserve(cues);
    for (int i = 1; i <= cues; ++i) {
        cuedata c;
        c.qnum = QString::number(i);
        c.infrms = i - 1;
        c.outfrms = i;
        c.qin = qvsr::frms2str(c.infrms);
        c.qout = qvsr::frms2str(c.outfrms);
        c.qline1 = QStringLiteral("cue %1").arg(i);
        list << c;
    }
    m.qarray = std::move(list);
    m.listtype = 1;
    // As an import leaves the list.
    m.setscrollmax(cues - 13);
    m.ScrollBar1->setValue(0);
    m.loadlist(0);
}

struct stats {
    std::vector<double> v;
    double median() const { return midibench::percentile(v, 0.5); }
    double p99() const { return midibench::percentile(v, 0.99); }
};

} // namespace

int main(int argc, char** argv) {
    const options opt = parse(argc, argv);
    midibench::prepareenv();
    QApplication app(argc, argv);
    const int cycles = opt.warmup + opt.reports;

    midibench::jackclient jack(prog);
    auto sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "mtcsender");
    sender->openVirtualPort("mtc");
    barereceiver bare(cycles);
    auto receiver = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "bare");
    receiver->ignoreTypes(false, false, false);
    receiver->setCallback(&barereceiver::callback, &bare);
    receiver->openVirtualPort("in");

    {
        midibench::program p(prog);
        loadcues(*p.main, firstframe + 2 * cycles + 2);
        meterhost meter(cycles);
        midisr::sethost(&meter);

        // The program's side is connected as the operator does it, from the ports window; the
        // row is taken before the bare receiver's connection would add its name to it.
        p.ports->macsetupsources();
        p.ports->openmin(QStringLiteral("mtcsender:mtc"));
        if (!p.ports->minopen->lit)
            midibench::fail(prog, "the ports window did not open mtcsender:mtc");
        if (!jack.connect("mtcsender:mtc", "bare:in"))
            midibench::fail(prog, "cannot connect mtcsender:mtc to bare:in");
        // A few periods for the new connections to be in the graph.
        midibench::rununtil([] { return false; }, 100);

        std::vector<steady::time_point> sent(static_cast<std::size_t>(cycles));
        std::atomic<bool> done{false};
        const int xrunsbefore = jack.xruns();
        std::thread player([&] {
            const auto gap = std::chrono::duration_cast<steady::duration>(
                std::chrono::duration<double, std::milli>(opt.gapms));
            // Eight gaps of 1 or 10 ms are a whole number of 128-frame periods: without a pause
            // of random length between cycles every piece 7 would meet JACK at the same phase
            // of its period, and the figures would depend on the phase of the run.
            std::mt19937 random(12345);
            std::uniform_int_distribution<long long> pause(
                0, std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::duration<double, std::milli>(jack.periodms()))
                       .count());
            auto next = steady::now();
            for (int c = 0; c < cycles; ++c) {
                next += std::chrono::microseconds(pause(random));
                std::this_thread::sleep_until(next);
                const int frames = firstframe + 2 * c;
                for (int piece = 0; piece < 8; ++piece) {
                    const unsigned char qf[] = {0xF1, quarterframe(frames, piece)};
                    if (piece == 7)
                        sent[static_cast<std::size_t>(c)] = steady::now();
                    sender->sendMessage(qf, sizeof qf);
                    next += gap;
                    std::this_thread::sleep_until(next);
                }
            }
            done.store(true, std::memory_order_release);
        });
        const int timeout = static_cast<int>(cycles * 8 * opt.gapms) + 10000;
        midibench::rununtil(
            [&] {
                return done.load(std::memory_order_acquire) &&
                       meter.changed.count.load() == cycles && bare.seen.count.load() == cycles;
            },
            timeout);
        // What is late now is lost; a second more for the stragglers.
        if (meter.changed.count.load() != cycles || bare.seen.count.load() != cycles)
            midibench::rununtil([] { return false; }, 1000);
        player.join();
        const int xruns = jack.xruns() - xrunsbefore;
        // No more reports from here on: the receiver stops before its timeline is read.
        receiver->closePort();
        midisr::sethost(&midihost::program());

        stats raw, program, diff, work;
        int lostraw = 0, lostprogram = 0;
        for (int c = opt.warmup; c < cycles; ++c) {
            const auto k = static_cast<std::size_t>(c);
            const bool r = bare.seen.at[k] != steady::time_point{};
            const bool q = meter.changed.at[k] != steady::time_point{};
            lostraw += r ? 0 : 1;
            lostprogram += q ? 0 : 1;
            if (r)
                raw.v.push_back(ms(bare.seen.at[k] - sent[k]));
            if (q) {
                program.v.push_back(ms(meter.changed.at[k] - sent[k]));
                work.v.push_back(ms(meter.changed.at[k] - meter.entered.at[k]));
            }
            if (r && q)
                diff.v.push_back(ms(meter.changed.at[k] - bare.seen.at[k]));
        }

        std::printf("mtclatency: %d reports after %d warm-up, quarter frames %.3g ms apart, "
                    "JACK period %u frames at %u Hz (%.3f ms)\n",
                    opt.reports, opt.warmup, opt.gapms, jack.period(), jack.rate(),
                    jack.periodms());
        std::printf("  raw JACK delivery        median %7.3f ms   p99 %7.3f ms\n", raw.median(),
                    raw.p99());
        std::printf("  program display text     median %7.3f ms   p99 %7.3f ms\n", program.median(),
                    program.p99());
        std::printf("  program - raw            %.3f ms at the median (per report: median "
                    "%.3f, p99 %.3f ms)\n",
                    program.median() - raw.median(), diff.median(), diff.p99());
        std::printf("  of which in updpoz       median %7.3f ms   p99 %7.3f ms\n", work.median(),
                    work.p99());
        if (lostraw + lostprogram + bare.seen.strays + meter.changed.strays == 0)
            std::printf("  lost: none; JACK xruns: %d\n", xruns);
        else
            std::printf("  lost: %d at the bare receiver, %d in the program; stray reports: "
                        "%d bare, %d program; JACK xruns: %d\n",
                        lostraw, lostprogram, bare.seen.strays, meter.changed.strays, xruns);
        std::fflush(stdout);
    }
    receiver.reset();
    sender.reset();
    return 0;
}
