#include "midi/MyWindowsMidiInputMBS.h"

#include "common/qvsr.h"
#include "midi/midiio.h"
#include "midi/midilog.h"
#include "midi/midisr.h"

namespace {

// An integer as the device logs write it: upper-case hexadecimal digits without leading zeros,
// a negative number as its 32-bit pattern.
QString hexof(std::int32_t n) {
    return QString::number(static_cast<std::uint32_t>(n), 16).toUpper();
}

void logline(const QPointer<midilog>& list, const QString& line) {
    if (list)
        list->addlast(line);
}

} // namespace

void MyWindowsMidiInputMBS::DeviceLongError(std::int32_t n, const QByteArray& data) {
    logline(list, QStringLiteral("Input: Long Error ") + hexof(n) + QLatin1Char(' ') +
                      qvsr::mb2hex(data, static_cast<std::int32_t>(data.size())));
}

void MyWindowsMidiInputMBS::DeviceLongData(std::int32_t, const QByteArray& data) {
    midisr::parsemidistr(QString::fromLatin1(data));
}

void MyWindowsMidiInputMBS::DeviceError(std::int32_t a1, std::int32_t a2, std::int32_t a3,
                                        std::int32_t a4) {
    logline(list, QStringLiteral("Input: Error ") + hexof(a2) + QLatin1Char(' ') + hexof(a3) +
                      QLatin1Char(' ') + hexof(a4) + QLatin1Char(' ') + hexof(a1));
}

void MyWindowsMidiInputMBS::DeviceOpen() {
    logline(list, QStringLiteral("Input: Open"));
    midiio::instance()->minopened();
}

void MyWindowsMidiInputMBS::DeviceClose() {
    logline(list, QStringLiteral("Input: Closed"));
    midiio::instance()->minclosed();
}

void MyWindowsMidiInputMBS::DeviceData(std::int32_t, std::int32_t a2, std::int32_t a3,
                                       std::int32_t a4) {
    // Only the low 8 bits of each value are a byte of the message.
    QByteArray mb(3, '\0');
    mb[0] = static_cast<char>(a2 & 0xFF);
    mb[1] = static_cast<char>(a3 & 0xFF);
    mb[2] = static_cast<char>(a4 & 0xFF);
    midisr::parsemidi(mb);
}
