#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The MIDI protocol module: the receive side (MIDI Time Code, system-exclusive reassembly and
// the input log lines) and the send side (MIDI Machine Control and the device's configuration
// messages). Free functions over byte buffers and module state; everything runs on the
// user-interface thread.
namespace midisr {

// Where the module's results go. The program binds it to the main window and the ports window;
// tests bind a recorder. Without a host every result goes nowhere.
class host {
public:
    virtual ~host() = default;
    // The position as a timecode text.
    virtual void updpoz(const QString& tc) = 0;
    // The input log: whether its own visible flag is on, and a line at its top.
    virtual bool loginvisible() = 0;
    virtual void login(const QString& line) = 0;
    // The ports window's own visible state, and its frames label.
    virtual bool portsshown() = 0;
    virtual void setmtcstr(const QString& frames) = 0;
    // One whole message to send (the ports window's outlong).
    virtual void outlong(const QByteArray& message) = 0;
    // Asks the operator for a timecode on the keypad, preset with `start`: the confirmed text,
    // or nothing when cancelled. Without an operator nothing is ever confirmed.
    virtual std::optional<QString> asktimecode(const QString& start) {
        (void)start;
        return std::nullopt;
    }
};

void sethost(host* h);

// Module state. Reassembly buffer sizes: 128 bytes after init, 64 from the first start of a
// reassembly on. A reassembly that outgrows the buffer keeps what fits, is parsed once at its
// first F7 and ends there; the bytes after that F7 start afresh.
inline constexpr int sysxinitsize = 128;
inline constexpr int sysxstartsize = 64;
extern std::int32_t qff;
extern std::int32_t qfs;
extern std::int32_t qfm;
extern std::int32_t qfh;
extern QByteArray sysxmb;
extern std::int32_t sysxlen;
extern std::uint8_t midiidbyte;
extern std::uint8_t midistd;
extern bool update;
extern QString lastlocate;

// Every module value back to what the process starts with (sysxmb empty until init); the host
// binding is left as it is.
void resetstate();

// Receive side.
void parsemidimb3(const QByteArray& mb);
void parsemidi(const QByteArray& mb);
void parsesyscommon(const QByteArray& mb);
void parseMTC(std::uint8_t d);
void sysxstart(const QByteArray& mb);
void sysxdata(const QByteArray& mb);
// One complete system-exclusive message in the first `length` bytes of mb; a device reply's
// payload is decoded in place.
void parsesysx(QByteArray& mb, std::int32_t length);
void m72h8(QByteArray& mb);
void m7h8(QByteArray& mb, std::int32_t k, std::int32_t s, std::int32_t t);
void parsemidistr(const QString& s);

// Send side.
void init();
void midicmd1(std::int32_t cmd);
void midilocate(const QString& tc);
// The Locate dialogue: the keypad preset with the last target; a confirmed target becomes the
// last one and is located to. True when the operator confirmed.
bool locate();
void setconfig(std::uint8_t command, std::uint8_t parameter, std::uint8_t value);
void cmd7e(std::uint8_t command);
void settcsource(std::uint8_t v);
void setrs422con(std::uint8_t v);
void setrs422dir(std::uint8_t v);

// The message bytes, built without sending (what the senders above hand to outlong).
QByteArray mmcmessage(std::int32_t cmd);
QByteArray locatemessage(const QString& tc);

} // namespace midisr
