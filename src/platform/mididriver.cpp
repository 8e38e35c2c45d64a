#include "platform/mididriver.h"

#include "platform/alsadriver.h"
#include "platform/jackdriver.h"

namespace midiservice {

namespace {
std::function<std::unique_ptr<driver>()>& maker() {
    static std::function<std::unique_ptr<driver>()> m;
    return m;
}
} // namespace

std::unique_ptr<driver> makedriver() {
    if (maker())
        return maker()();
    // A running JACK server carries the studio's MIDI; the sequencer is the fallback.
    if (jackdriver::serverrunning())
        return std::make_unique<jackdriver>();
    return std::make_unique<alsadriver>();
}

void setdrivermaker(std::function<std::unique_ptr<driver>()> m) {
    maker() = std::move(m);
}

} // namespace midiservice
