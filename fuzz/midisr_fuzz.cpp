// Arbitrary MIDI packets through the receive side, and arbitrary Locate targets through the
// send side.
//
// Input: one flags byte, then packets, each a header byte (bits 0-6 the length, bit 7 set: the
// packet arrives as a Windows long-message text) and that many bytes. Flags: bit 0 the input
// log is on, bit 1 the ports window is shown, bit 2 no init (bytes arrive before the buffer is
// made), bit 3 no host at all, bit 4 packets go straight to parsesysx with a length that is
// off by (flags >> 5) - 4.
#include "midi/midisr.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool ispositiontext(const QString& tc) {
    return tc.size() == 11 && tc[2] == QLatin1Char(':') && tc[5] == QLatin1Char(':') &&
           tc[8] == QLatin1Char(':');
}

struct checker : midisr::host {
    bool logon = true;
    bool shown = true;

    void updpoz(const QString& tc) override {
        if (!ispositiontext(tc))
            __builtin_trap();
    }
    bool loginvisible() override { return logon; }
    void login(const QString& line) override {
        if (!logon || line.isEmpty())
            __builtin_trap();
    }
    bool portsshown() override { return shown; }
    void setmtcstr(const QString& frames) override {
        if (!shown || frames.size() != 3 || frames[0] != QLatin1Char(':'))
            __builtin_trap();
    }
    void outlong(const QByteArray&) override { __builtin_trap(); } // receiving sends nothing
};

void checkbuffer() {
    if (midisr::sysxlen < 0 || midisr::sysxlen > midisr::sysxmb.size())
        __builtin_trap();
}

void checklocate(const QString& target) {
    const QByteArray m = midisr::locatemessage(target);
    if (m.size() != 13 || static_cast<std::uint8_t>(m[0]) != 0xF0 ||
        static_cast<std::uint8_t>(m[12]) != 0xF7)
        __builtin_trap();
    for (qsizetype i = 1; i < 12; ++i)
        if (static_cast<std::uint8_t>(m[i]) >= 0x80)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    checker host;
    host.logon = flags & 0x01;
    host.shown = flags & 0x02;
    midisr::resetstate();
    if (!(flags & 0x04))
        midisr::init();
    midisr::sethost(flags & 0x08 ? nullptr : &host);

    std::size_t i = 1;
    while (i < size) {
        const std::uint8_t header = data[i++];
        const std::size_t len = std::min<std::size_t>(header & 0x7F, size - i);
        QByteArray packet(reinterpret_cast<const char*>(data + i), static_cast<qsizetype>(len));
        i += len;
        if (flags & 0x10)
            midisr::parsesysx(packet, static_cast<std::int32_t>(len) + (flags >> 5) - 4);
        else if (header & 0x80)
            midisr::parsemidistr(QString::fromLatin1(packet));
        else
            midisr::parsemidimb3(packet);
        checkbuffer();
    }

    // Locate targets: the first bytes as a text, and the same bytes as digits, so that every
    // hours value from 00 to 99 comes up.
    const std::size_t n = std::min<std::size_t>(size, 11);
    checklocate(
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n)));
    QString digits = QStringLiteral("00:00:00:00");
    for (std::size_t k = 0, pos = 0; k < n && pos < 11; ++k, ++pos) {
        if (pos % 3 == 2)
            ++pos;
        digits[static_cast<qsizetype>(pos)] = QLatin1Char(static_cast<char>('0' + data[k] % 10));
    }
    checklocate(digits);

    midisr::sethost(nullptr);
    return 0;
}
