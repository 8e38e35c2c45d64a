#pragma once

// What the MIDI link measurements share: the program started as an operator starts it, on the
// JACK server that JACK_DEFAULT_SERVER names; a small JACK client of our own that connects
// ports and reads the period; the event loop run until a condition holds; percentiles; the
// resident memory.
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/Options.h"
#include "headless.h"
#include "midi/midiio.h"
#include "platform/jackdriver.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace midibench {

using steady = std::chrono::steady_clock;

inline double ms(steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

[[noreturn]] inline void fail(const char* prog, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", prog, why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Before the QApplication: the offscreen platform and a private runtime folder, unless the
// caller chose otherwise. The offscreen platform's note that it cannot raise a window (the
// start-up raises the display) would only clutter the figures.
inline void prepareenv() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text != QLatin1String("This plugin does not support raise()"))
                previous(type, context, text);
        });
    useheadlessdefaults();
}

// The program's start-up in a fresh application folder, with the real MIDI driver. A message
// box goes to stderr; the program quitting (no MIDI client) ends the measurement with an error.
class program {
public:
    explicit program(const char* name) {
        static const char* prog = nullptr;
        prog = name;
        if (!folder_.isValid())
            fail(name, "no temporary folder");
        if (!midiservice::jackdriver::serverrunning())
            fail(name, "no JACK server answers (start one, or set JACK_DEFAULT_SERVER)");
        toolkit::testseams().appfolder = folder_.path();
        toolkit::testseams().messagebox = [](const QString& text) {
            std::fprintf(stderr, "%s: message box: %s\n", prog, qPrintable(text));
        };
        toolkit::testseams().quit = [](int code) {
            fail(prog, "the program quit with code " + std::to_string(code));
        };
        main = Main::instance();
        ports = midiio::existing();
        if (ports == nullptr || !ports->macclient ||
            ports->macclient->systemname() != QLatin1String("JACK"))
            fail(name, "the program has no JACK client");
    }
    ~program() {
        // In the order the program closes them, before the JACK clients of the caller go.
        delete Main::existing();
        delete display1::existing();
        delete midiio::existing();
        delete Options::existing();
    }
    program(const program&) = delete;
    program& operator=(const program&) = delete;

    Main* main = nullptr;
    midiio* ports = nullptr;

private:
    QTemporaryDir folder_;
};

// A JACK client of our own without ports: connections and the server's period.
class jackclient {
public:
    explicit jackclient(const char* prog) {
        jack_status_t status;
        c_ = jack_client_open("midibench", JackNoStartServer, &status);
        if (c_ == nullptr)
            fail(prog, "cannot open a JACK client");
        // A client the server found late lost that cycle's MIDI: losses are read against this.
        jack_set_xrun_callback(
            c_,
            [](void* self) {
                static_cast<jackclient*>(self)->xruns_.fetch_add(1, std::memory_order_relaxed);
                return 0;
            },
            this);
        if (jack_activate(c_) != 0)
            fail(prog, "cannot activate a JACK client");
    }
    ~jackclient() { jack_client_close(c_); }
    jackclient(const jackclient&) = delete;
    jackclient& operator=(const jackclient&) = delete;

    bool connect(const char* from, const char* to) {
        const int r = jack_connect(c_, from, to);
        return r == 0 || r == EEXIST;
    }
    unsigned period() const { return jack_get_buffer_size(c_); }
    unsigned rate() const { return jack_get_sample_rate(c_); }
    double periodms() const { return 1000.0 * period() / rate(); }
    // Cycles the server has reported late (xruns) since the client opened.
    int xruns() const { return xruns_.load(std::memory_order_relaxed); }

private:
    jack_client_t* c_ = nullptr;
    std::atomic<int> xruns_{0};
};

// Runs the event loop (waiting in it, as the program does, not polling) until done() holds or
// the time is up; done() is looked at every poll milliseconds. True when it held.
template <typename Pred> bool rununtil(Pred done, int timeoutms, int poll = 10) {
    const auto end = steady::now() + std::chrono::milliseconds(timeoutms);
    QEventLoop loop;
    QTimer check;
    bool held = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held || steady::now() >= end)
            loop.quit();
    });
    check.start(poll);
    held = done();
    if (!held)
        loop.exec();
    return held;
}

// The value below which the fraction p of the values lie (nearest rank).
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size()));
    return v[std::min(k, v.size() - 1)];
}

// Resident memory in bytes.
inline long long vmrss() {
    std::ifstream f("/proc/self/status");
    std::string key;
    while (f >> key) {
        if (key == "VmRSS:") {
            long long kb = 0;
            f >> kb;
            return kb * 1024;
        }
        f.ignore(1 << 12, '\n');
    }
    return 0;
}

} // namespace midibench
