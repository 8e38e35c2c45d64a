/*
 * Converts between timecode texts and frame counts at the rate that mathstd selects, and gathers
 * small text helpers for the windows. str2frms reads the four fields with val, weights them by the
 * rate's frames per hour, minute and second, and bounds the sum with toint32; frms2str wraps a
 * count into one day and splits it back into fields padded by i2s. inctcstr and dectcstr step a
 * text by one frame through both conversions. The other helpers format bytes as hex, wrap text by
 * pixel width, name command numbers and open a chosen PDF.
 */
#include "common/qvsr.h"

#include "platform/toolkit.h"

#include <QFileInfo>
#include <QFontMetrics>

#include <cmath>
#include <limits>

namespace qvsr {

// Read on every conversion, so a change takes effect at the next call.
std::int32_t mathstd = 0;

namespace {

struct rate {
    std::int64_t fps;
    std::int64_t perminute;
    std::int64_t perhour;
    std::int64_t perday;
};

// The constants of the rate selector, or nullptr for a selector value without a rate.
const rate* currentrate() {
    // Each row is the frame rate followed by 60, 3600 and 86400 times it: 25 fps gives 1500, 90000
    // and 2160000.
    static constexpr rate rates[] = {
        {25, 1500, 90000, 2160000},
        {30, 1800, 108000, 2592000},
        {24, 1440, 86400, 2073600},
    };
    if (mathstd < 0 || mathstd > 2)
        return nullptr;
    return &rates[mathstd];
}

bool isdigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

double val(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool anydigit = false;
    for (; i < n && isdigit(s[i]); ++i) {
        // Digits build up in a double, so a long run of digits loses precision rather than
        // overflowing.
        value = value * 10 + (s[i].unicode() - '0');
        anydigit = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        // Fraction digits are added with falling weights: "2.5" gives 2 + 5 * 0.1.
        double scale = 0.1;
        for (++i; i < n && isdigit(s[i]); ++i) {
            value += (s[i].unicode() - '0') * scale;
            scale /= 10;
            anydigit = true;
        }
    }
    // A text with no digit, such as a lone sign or point, reads as 0.
    if (!anydigit)
        return 0;
    return negative ? -value : value;
}

std::int32_t toint32(double d) {
    // No integer stands for NaN, so it reads as 0.
    if (std::isnan(d))
        return 0;
    // The bounds are tested on the double before the cast, since casting an out-of-range double to
    // an integer is undefined.
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

std::int32_t str2frms(QStringView tc) {
    const rate* r = currentrate();
    if (r == nullptr)
        return 0;
    // Example at 25 fps: "01:02:03:04" gives 1 * 90000 + 2 * 1500 + 3 * 25 + 4 = 93079.
    const double hours = val(tc.mid(0, 2));
    const double minutes = val(tc.size() > 3 ? tc.mid(3, 2) : QStringView());
    const double seconds = val(tc.size() > 6 ? tc.mid(6, 2) : QStringView());
    // For a one-character text such as "5", the hours field and the frames field read the same
    // character: 5 * 90000 + 5 = 450005 at 25 fps.
    const double frames = val(tc.size() >= 2 ? tc.right(2) : tc);
    double sum = hours * static_cast<double>(r->perhour);
    sum += minutes * static_cast<double>(r->perminute);
    sum += seconds * static_cast<double>(r->fps);
    sum += frames;
    return toint32(sum);
}

QString i2s(std::int32_t n) {
    QString s = QString::number(n);
    // Only one-character results are padded, so "-5" and "100" stay as they are.
    if (s.size() == 1)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString frms2str(double frms) {
    const rate* r = currentrate();
    if (r == nullptr)
        return QStringLiteral("00:00:00:00");
    // A true modulo, so that even an offset of more than a day reads as a time of day.
    std::int64_t count = toint32(frms) % r->perday;
    if (count < 0)
        count += r->perday;
    const auto hours = static_cast<std::int32_t>(count / r->perhour);
    count %= r->perhour;
    const auto minutes = static_cast<std::int32_t>(count / r->perminute);
    count %= r->perminute;
    const auto seconds = static_cast<std::int32_t>(count / r->fps);
    const auto frames = static_cast<std::int32_t>(count % r->fps);
    const QChar colon = QLatin1Char(':');
    return i2s(hours) + colon + i2s(minutes) + colon + i2s(seconds) + colon + i2s(frames);
}

QString inctcstr(QStringView tc, std::int32_t /*rate*/) {
    // One frame past "23:59:59:24" at 25 fps is 2160000, which wraps to "00:00:00:00".
    return frms2str(static_cast<double>(str2frms(tc)) + 1);
}

QString dectcstr(QStringView tc, std::int32_t /*rate*/) {
    return frms2str(static_cast<double>(str2frms(tc)) - 1);
}

QString mb2hex(const QByteArray& mb, std::int32_t n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // A negative n counts as 0 and an n beyond the buffer stops at its end; each byte takes three
    // characters, hence the reservation.
    const qsizetype count = std::min<qsizetype>(std::max<std::int32_t>(n, 0), mb.size());
    QString out;
    out.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(mb[i]);
        // The high four bits give the first digit, the low four the second.
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0x0f]);
        out += QLatin1Char(' ');
    }
    return out;
}

QString splitline(const QFontMetrics& g, QString& s, std::int32_t w) {
    if (g.horizontalAdvance(s) <= w)
        return s;
    qsizetype u = 0;
    qsizetype v = 0;
    // u is the length of the prefix being tried, each time ending just after a blank; v keeps the
    // last prefix still narrower than w. The loop ends once a prefix reaches w or no blank
    // follows.
    while (g.horizontalAdvance(s.left(u)) < w) {
        v = u;
        // Positions count from 1: the blank at index u - 1 is position u, so the next blank
        // after position u is searched from index u.
        const qsizetype next = s.indexOf(QLatin1Char(' '), u);
        if (next < 0)
            break;
        u = next + 1;
    }
    // The head keeps its trailing blank and s starts at the next word. When even the first word
    // reaches w, or the text has no blank, v stays 0: the head is empty and s keeps the whole
    // text.
    QString head = s.left(v);
    s = s.mid(v);
    return head;
}

QString cmd2caption(std::int32_t cmd) {
    switch (cmd) {
    case 1: return QStringLiteral("[]");
    case 2: return QStringLiteral("||");
    case 3: return QStringLiteral(">");
    case 4: return QStringLiteral("<");
    case 5: return QStringLiteral(">>");
    case 6: return QStringLiteral("<<");
    case 11: return QStringLiteral("Goto");
    case 18: return QStringLiteral("On");
    case 19: return QStringLiteral("Off");
    case 20: return QStringLiteral("Rhs");
    case 21: return QStringLiteral("Auto");
    case 22: return QStringLiteral("Man");
    case 23: return QStringLiteral("Rvw");
    case 128: return QStringLiteral("-");
    case 129: return QStringLiteral("+");
    case 130: return QStringLiteral("||<");
    case 131: return QStringLiteral("|<");
    case 132: return QStringLiteral(">|");
    case 133: return QStringLiteral("M. In");
    case 134: return QStringLiteral("M.Out");
    case 135: return QStringLiteral(">||");
    case 136: return QStringLiteral("Loop");
    case 137: return QStringLiteral("10>");
    case 138: return QStringLiteral("<10");
    case 142: return QStringLiteral("^");
    case 143: return QStringLiteral("v");
    // Every number without a case lands here, negative ones included.
    default: return QStringLiteral("???");
    }
}

void openpdffile() {
    const toolkit::filetype pdf{QStringLiteral("PDFfile"), QStringLiteral("PDF "),
                                {QStringLiteral("pdf")}};
    const QString chosen =
        toolkit::getopenfile(QStringLiteral("Select a pdf file"), toolkit::appfolder(), {pdf});
    // Nothing is launched for an empty choice or for a path that does not exist.
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        toolkit::launch(chosen, true);
}

} // namespace qvsr
