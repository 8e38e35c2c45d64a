#pragma once

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <string>

namespace midiservice {

// Failures of RtMidi calls, whichever way RtMidi reports them: an exception, or (once an
// object has this as its error callback) a call of onerror. Whether RtMidi's warnings (a port
// number out of range, a missing server) count as failures is the owner's choice.
struct rtfailure {
    explicit rtfailure(bool warningsfail) : warningsfail_(warningsfail) {}

    static void onerror(RtMidiError::Type type, const std::string&, void* arg) {
        auto* self = static_cast<rtfailure*>(arg);
        if (type == RtMidiError::DEBUG_WARNING ||
            (type == RtMidiError::WARNING && !self->warningsfail_))
            return;
        self->failed.store(true);
    }

    // Runs an RtMidi call; false when it failed.
    template <typename F> bool attempt(F&& f) {
        failed.store(false);
        try {
            f();
        } catch (const RtMidiError&) {
            return false;
        }
        return !failed.load();
    }

    std::atomic<bool> failed{false};

private:
    bool warningsfail_;
};

} // namespace midiservice
