#include "midi/midisr.h"

#include "common/qvsr.h"

#include <QLatin1String>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace midisr {

std::int32_t qff = 0;
std::int32_t qfs = 0;
std::int32_t qfm = 0;
std::int32_t qfh = 0;
QByteArray sysxmb;
std::int32_t sysxlen = 0;
std::uint8_t midiidbyte = 127;
std::uint8_t midistd = 32;
bool update = false;
QString lastlocate = QStringLiteral("01:00:00:00");

namespace {

host* current = nullptr;

// A byte of the reassembly in hand did not fit sysxmb.
bool sysxover = false;

std::uint8_t at(const QByteArray& mb, qsizetype i) {
    return static_cast<std::uint8_t>(mb[i]);
}

// A line in the input log. The hex text is built only when the log takes it: a flood of MIDI
// clock passes through here.
void logline(QLatin1String prefix, const QByteArray& mb, std::int32_t n) {
    if (current == nullptr || !current->loginvisible())
        return;
    current->login(prefix + qvsr::mb2hex(mb, n));
}

// The single character for a tens or units value; values of 100 or more in a register give a
// character past '9', which is left as it comes.
QChar digit(std::int32_t x) {
    return QChar(static_cast<char16_t>(48 + x));
}

void putpair(QChar* p, std::int32_t v) {
    p[0] = digit(v / 10);
    p[1] = digit(v % 10);
}

// "hh:mm:ss:ff" from the four values, in one allocation.
QString positiontext(std::int32_t h, std::int32_t m, std::int32_t s, std::int32_t f) {
    QString t(11, QLatin1Char(':'));
    QChar* p = t.data();
    putpair(p, h);
    putpair(p + 3, m);
    putpair(p + 6, s);
    putpair(p + 9, f);
    return t;
}

// Appends one byte to the reassembly buffer. Bytes past its end are dropped so that a runaway
// message can never write outside it; what it holds is still parsed when F7 comes.
void sysxappend(char b) {
    if (sysxlen < sysxmb.size()) {
        sysxmb.data()[sysxlen] = b;
        ++sysxlen;
    } else {
        sysxover = true;
    }
}

// An F7 has been appended: parses what the buffer holds. A message that fitted stays held, and
// idle bytes go on behind it. One that overflowed is parsed this once and ends here, so that a
// stream of F7 behind a full buffer does not log the same bytes again at every one of them;
// the bytes after it start afresh.
void sysxend() {
    parsesysx(sysxmb, sysxlen);
    if (!sysxover)
        return;
    sysxover = false;
    sysxlen = 0;
}

void send(const QByteArray& message) {
    if (current != nullptr)
        current->outlong(message);
}

// The decimal number that a two-character piece begins with; 0 when it begins with no digit.
std::int32_t piecevalue(QStringView piece) {
    std::int32_t v = 0;
    for (qsizetype i = 0; i < piece.size() && i < 2; ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QByteArray buildlocate(QStringView tc) {
    const std::int32_t hours = piecevalue(tc.mid(0, 2));
    const std::int32_t minutes = piecevalue(tc.size() > 3 ? tc.mid(3, 2) : QStringView());
    const std::int32_t seconds = piecevalue(tc.size() > 6 ? tc.mid(6, 2) : QStringView());
    const std::int32_t frames = piecevalue(tc.right(2));
    const std::int32_t values[] = {
        0xF0,    0x7F,    midiidbyte, 0x06, 0x44, 0x06, 0x01, hours + midistd,
        minutes, seconds, frames,     0x00, 0xF7};
    QByteArray m(static_cast<qsizetype>(std::size(values)), Qt::Uninitialized);
    for (qsizetype i = 0; i < m.size(); ++i)
        m[i] = static_cast<char>(values[i] & 0xFF);
    return m;
}

bool datavalid(const QByteArray& m) {
    for (qsizetype i = 1; i + 1 < m.size(); ++i)
        if (at(m, i) >= 0x80)
            return false;
    return true;
}

} // namespace

void sethost(host* h) {
    current = h;
}

void resetstate() {
    qff = 0;
    qfs = 0;
    qfm = 0;
    qfh = 0;
    sysxmb = QByteArray();
    sysxlen = 0;
    sysxover = false;
    midiidbyte = 127;
    midistd = 32;
    update = false;
    lastlocate = QStringLiteral("01:00:00:00");
}

void parsemidimb3(const QByteArray& mb) {
    if (mb.isEmpty())
        return;
    // Running status is not supported: a data byte first always continues a system-exclusive
    // message.
    if (at(mb, 0) & 0x80)
        parsemidi(mb);
    else
        sysxdata(mb);
}

void parsemidi(const QByteArray& mb) {
    if (mb.isEmpty())
        return;
    const std::uint8_t s = at(mb, 0);
    const auto n = static_cast<std::int32_t>(mb.size());
    if (s > 0xF7) {
        logline(QLatin1String("realtime: "), mb, n);
        return;
    }
    switch (s & 0xF0) {
    case 0x80:
        logline(QLatin1String("note off: "), mb, n);
        break;
    case 0xA0:
        logline(QLatin1String("poly key pressure: "), mb, n);
        break;
    case 0xB0:
        logline(QLatin1String("control change: "), mb, n);
        break;
    case 0xC0:
        logline(QLatin1String("program change: "), mb, n);
        break;
    case 0xD0:
        logline(QLatin1String("Channel Pressure: "), mb, n);
        break;
    case 0xE0:
        logline(QLatin1String("Pitch Wheel: "), mb, n);
        break;
    case 0xF0:
        parsesyscommon(mb);
        break;
    default: // note-on is neither logged nor used
        break;
    }
}

void parsesyscommon(const QByteArray& mb) {
    if (mb.isEmpty())
        return;
    const auto n = static_cast<std::int32_t>(mb.size());
    switch (at(mb, 0)) {
    case 0xF0:
        if (n >= 4) {
            // A packet that long is taken as the whole message; a reply is decoded in a
            // private copy, the packet itself stays as it came.
            QByteArray message(mb);
            parsesysx(message, n);
        } else {
            sysxstart(mb);
        }
        break;
    case 0xF7:
        sysxappend(static_cast<char>(0xF7));
        sysxend();
        break;
    case 0xF1:
        if (n >= 2)
            parseMTC(at(mb, 1));
        break;
    default:
        break;
    }
}

void parseMTC(std::uint8_t d) {
    const std::int32_t v = d & 0x0F;
    switch (d >> 4) {
    case 0:
        qff = (qff & 0xF0) | v;
        return;
    case 1:
        qff = (qff & 0x0F) | (v << 4);
        return;
    case 2:
        qfs = (qfs & 0xF0) | v;
        return;
    case 3:
        qfs = (qfs & 0x0F) | (v << 4);
        return;
    case 4:
        qfm = (qfm & 0xF0) | v;
        return;
    case 5:
        qfm = (qfm & 0x0F) | (v << 4);
        return;
    case 6:
        qfh = (qfh & 0xF0) | v;
        return;
    case 7:
        // The frame-rate bits are dropped: the whole system counts 25 frames per second.
        qfh = ((qfh & 0x0F) | (v << 4)) & 0x1F;
        break;
    default:
        return;
    }
    if (current == nullptr)
        return;
    const QString pos = positiontext(qfh, qfm, qfs, qff);
    if (current->portsshown())
        current->setmtcstr(pos.right(3));
    current->updpoz(pos);
}

void sysxstart(const QByteArray& mb) {
    // Resizing also makes the buffer when nothing has made it yet.
    sysxmb.resize(sysxstartsize, '\0');
    sysxlen = static_cast<std::int32_t>(std::min<qsizetype>(mb.size(), sysxmb.size()));
    sysxover = mb.size() > sysxlen;
    std::copy_n(mb.constData(), sysxlen, sysxmb.data());
}

void sysxdata(const QByteArray& mb) {
    for (const char b : mb) {
        sysxappend(b);
        if (static_cast<std::uint8_t>(b) == 0xF7)
            sysxend();
    }
}

void parsesysx(QByteArray& mb, std::int32_t length) {
    length = static_cast<std::int32_t>(std::clamp<qsizetype>(length, 0, mb.size()));
    const std::int32_t kind = length >= 2 ? at(mb, 1) : -1;
    if (kind == 0x00)
        return;
    logline(QLatin1String("parsesysx: "), mb, length);
    if (kind == 0x7E) {
        // A device reply: byte 4 is the count of the packed payload.
        if (length >= 5 && at(mb, 3) != 0x7E && at(mb, 3) != 0x7F)
            m72h8(mb);
    } else if (kind == 0x7F) {
        // A time code full frame: F0 7F dev 01 01 hr mn sc fr F7.
        if (length >= 10 && at(mb, 3) == 0x01 && current != nullptr)
            current->updpoz(positiontext(at(mb, 5) & 0x1F, at(mb, 6), at(mb, 7), at(mb, 8)));
    }
}

void m72h8(QByteArray& mb) {
    if (mb.size() < 5)
        return;
    std::int32_t s = 5;
    std::int32_t t = 5;
    std::int32_t c = at(mb, 4);
    while (c > 7) {
        m7h8(mb, 7, s, t);
        s += 8;
        t += 7;
        c -= 7;
    }
    if (c != 0)
        m7h8(mb, c, s, t);
}

void m7h8(QByteArray& mb, std::int32_t k, std::int32_t s, std::int32_t t) {
    // The group's top-bit byte must lie inside the buffer, and the destination may never run
    // ahead of the source (that is what makes decoding in place safe).
    if (k < 1 || k > 7 || t < 0 || t > s || s + k >= mb.size())
        return;
    char* p = mb.data();
    const auto top = static_cast<std::uint8_t>(p[s + k]);
    for (std::int32_t i = 0; i < k; ++i) {
        const bool high = (top >> (k - 1 - i)) & 1;
        p[t + i] = static_cast<char>(static_cast<std::uint8_t>(p[s + i]) + (high ? 0x80 : 0));
    }
}

void parsemidistr(const QString& s) {
    if (s.isEmpty())
        return;
    QByteArray mb = s.toLatin1();
    parsesysx(mb, static_cast<std::int32_t>(mb.size()));
}

void init() {
    sysxmb = QByteArray(sysxinitsize, '\0');
}

QByteArray mmcmessage(std::int32_t cmd) {
    char c = 0x00;
    switch (cmd) {
    case 1:
        c = 0x01; // Stop
        break;
    case 2:
        c = 0x09; // Pause
        break;
    case 3:
        c = 0x02; // Play
        break;
    case 5:
        c = 0x04; // Fast Forward
        break;
    case 6:
        c = 0x05; // Rewind
        break;
    default:
        break;
    }
    const char m[] = {'\xF0', '\x7F', static_cast<char>(midiidbyte), '\x06', c, '\xF7'};
    return QByteArray(m, sizeof m);
}

QByteArray locatemessage(const QString& tc) {
    QByteArray m = buildlocate(tc);
    // Hours typed past 95 would push the hours byte (with its rate bits) past 7F, which no
    // receiver may see inside a system-exclusive message: send the same time of day instead.
    if (!datavalid(m))
        m = buildlocate(qvsr::frms2str(qvsr::str2frms(tc)));
    return m;
}

void midicmd1(std::int32_t cmd) {
    send(mmcmessage(cmd));
}

void midilocate(const QString& tc) {
    send(locatemessage(tc));
}

bool locate() {
    const std::optional<QString> target = current ? current->asktimecode(lastlocate) : std::nullopt;
    if (!target)
        return false;
    lastlocate = *target;
    midilocate(lastlocate);
    return true;
}

void setconfig(std::uint8_t command, std::uint8_t parameter, std::uint8_t value) {
    if (update)
        return;
    const char m[] = {'\xF0',
                      '\x7E',
                      static_cast<char>(midiidbyte),
                      static_cast<char>(command),
                      '\x02',
                      static_cast<char>(parameter),
                      static_cast<char>(value),
                      '\x00',
                      '\xF7'};
    send(QByteArray(m, sizeof m));
    cmd7e(0x07);
}

void cmd7e(std::uint8_t command) {
    const char m[] = {'\xF0', '\x7E', static_cast<char>(midiidbyte), static_cast<char>(command),
                      '\x00', '\xF7'};
    send(QByteArray(m, sizeof m));
}

void settcsource(std::uint8_t v) {
    setconfig(0x05, 0x01, v);
}

void setrs422con(std::uint8_t v) {
    setconfig(0x05, 0x04, v);
}

void setrs422dir(std::uint8_t v) {
    setconfig(0x06, 0x0A, v);
}

} // namespace midisr
