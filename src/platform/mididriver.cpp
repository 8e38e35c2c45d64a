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

std::unique_ptr<driver> opendriver(const QString& clientname) {
    const auto opened = [&clientname](std::unique_ptr<driver> d) -> std::unique_ptr<driver> {
        if (d && d->open(clientname))
            return d;
        return nullptr;
    };
    if (maker())
        return opened(maker()());
    // A running JACK server carries the studio's MIDI; the sequencer is the fallback. Opening the
    // client is itself the test for a server: no probe client comes and goes first.
    if (std::unique_ptr<driver> d = opened(std::make_unique<jackdriver>()))
        return d;
    return opened(std::make_unique<alsadriver>());
}

void setdrivermaker(std::function<std::unique_ptr<driver>()> m) {
    maker() = std::move(m);
}

} // namespace midiservice
