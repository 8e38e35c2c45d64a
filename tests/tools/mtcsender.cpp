// Plays running MIDI Time Code at 25 frames per second from a JACK port, as a synchroniser
// would: a full frame at the start, then quarter frames, four per frame.
// Usage: mtcsender <client name> <start hh:mm:ss:ff> <seconds to run, 0 for ever>
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

struct tc {
    int h, m, s, f;
    void step(int frames) {
        f += frames;
        s += f / 25;
        f %= 25;
        m += s / 60;
        s %= 60;
        h += m / 60;
        m %= 60;
        h %= 24;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: mtcsender <client> <hh:mm:ss:ff> <seconds>\n");
        return 2;
    }
    tc t{};
    if (std::sscanf(argv[2], "%d:%d:%d:%d", &t.h, &t.m, &t.s, &t.f) != 4)
        return 2;
    const double seconds = std::atof(argv[3]);
    try {
        RtMidiOut out(RtMidi::UNIX_JACK, argv[1]);
        out.openVirtualPort("mtc");
        std::puts("ready");
        std::fflush(stdout);
        // Give the test time to connect the port before the full frame goes out.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const unsigned char rate = 1 << 5; // 25 frames per second
        const unsigned char full[] = {0xF0,
                                      0x7F,
                                      0x7F,
                                      0x01,
                                      0x01,
                                      static_cast<unsigned char>(rate | t.h),
                                      static_cast<unsigned char>(t.m),
                                      static_cast<unsigned char>(t.s),
                                      static_cast<unsigned char>(t.f),
                                      0xF7};
        out.sendMessage(full, sizeof full);
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        for (long n = 0;; ++n) {
            // A cycle of eight quarter frames spans two frames and carries the time of its
            // first frame.
            const int piece = static_cast<int>(n % 8);
            if (piece == 0 && n > 0)
                t.step(2);
            int v = 0;
            switch (piece) {
            case 0:
                v = t.f & 0x0F;
                break;
            case 1:
                v = t.f >> 4;
                break;
            case 2:
                v = t.s & 0x0F;
                break;
            case 3:
                v = t.s >> 4;
                break;
            case 4:
                v = t.m & 0x0F;
                break;
            case 5:
                v = t.m >> 4;
                break;
            case 6:
                v = t.h & 0x0F;
                break;
            default:
                v = (t.h >> 4) | (rate >> 4);
                break;
            }
            const unsigned char qf[] = {0xF1, static_cast<unsigned char>(piece << 4 | v)};
            out.sendMessage(qf, sizeof qf);
            next += std::chrono::milliseconds(10);
            if (seconds > 0 && next - start > std::chrono::duration<double>(seconds))
                break;
            std::this_thread::sleep_until(next);
        }
    } catch (const RtMidiError& e) {
        std::fprintf(stderr, "mtcsender: %s\n", e.getMessage().c_str());
        return 1;
    }
    return 0;
}
