#include "cuelist/cueimport.h"

#include "common/qvsr.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace cueimport {

namespace {

// The last cue index that may still be started: the bound is tested before each line, so the
// SRT reader ends with 2,002 cues and the plain-text reader with 2,001.
constexpr std::int32_t lastcue = 2000;

// Bytes read from the device at a time: the first read is small, so that a short file costs
// little, and each full read doubles the next one up to the full size.
constexpr qsizetype firstchunk = 4 * 1024;
constexpr qsizetype chunkbytes = 64 * 1024;

// The number of characters among the first n units of s: a character outside the Basic
// Multilingual Plane takes two units (a surrogate pair) but counts once. (The plain-text reader
// needs none of this: Windows ANSI has no such characters.)
qsizetype charsin(QStringView s, qsizetype n) {
    qsizetype chars = n;
    for (qsizetype k = 1; k < n; ++k)
        if (s[k].isLowSurrogate() && s[k - 1].isHighSurrogate())
            --chars;
    return chars;
}

// Text positions as the SRT time-line layout counts them: from 1. A count of 0 or less takes
// nothing, a start beyond the end takes nothing and a count beyond the end takes what is there,
// so a line without a comma or a short line gives short or empty pieces, never a fault.
QStringView leftof(QStringView s, qsizetype n) {
    return n <= 0 ? QStringView() : s.first(std::min(n, s.size()));
}

QStringView midof(QStringView s, qsizetype start, qsizetype n) {
    const qsizetype from = std::max<qsizetype>(start - 1, 0);
    if (from >= s.size() || n <= 0)
        return {};
    return s.sliced(from, std::min(n, s.size() - from));
}

QStringView rightof(QStringView s, qsizetype n) {
    return n <= 0 ? QStringView() : s.last(std::min(n, s.size()));
}

QString framesof(QStringView m) {
    return qvsr::i2s(qvsr::toint32(qvsr::val(m) * 25) / 1000);
}

bool isdigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Where a UTF-8 chunk may be cut before it goes to the decoder. The toolkit's decoder keeps an
// incomplete sequence at the end of one call for the next, but then swallows the byte that
// follows it when that byte does not complete it: a line end could vanish and two lines run
// together. So the decoder is given text up to the last ASCII byte, which ends every sequence
// before it, and the rest waits for the next chunk. Only when that rest grows to a whole chunk
// (a long run without ASCII) is it cut before its last sequence, if that one is incomplete:
// exact for well-formed text, and a broken run then differs only in its replacement characters.
// The first `held` bytes are what was held back last time: they hold no ASCII byte.
qsizetype utf8cut(const char* data, qsizetype n, qsizetype held) {
    qsizetype a = n;
    while (a > held && static_cast<unsigned char>(data[a - 1]) >= 0x80)
        --a;
    if (a == held)
        a = 0;
    if (n - a < chunkbytes)
        return a;
    qsizetype j = n;
    while (j > 0 && n - j < 3 && (static_cast<unsigned char>(data[j - 1]) & 0xC0) == 0x80)
        --j;
    if (j == 0)
        return n;
    const auto lead = static_cast<unsigned char>(data[j - 1]);
    if ((lead & 0xC0) != 0xC0)
        return n;
    const qsizetype need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return need > n - (j - 1) ? j - 1 : n;
}

// Reads decoded lines from a device a chunk at a time, so that reading stops where the caller
// stops and a file of one huge line costs linear time.
class linereader {
public:
    linereader(QIODevice& in, QStringDecoder decoder, bool utf8)
        : in_(in), decoder_(std::move(decoder)), utf8_(utf8), eof_(!in.isReadable()) {}

    // The next line without its terminator; false when the device has no more. The view stays
    // valid until the next call.
    bool next(QStringView& line) {
        for (;;) {
            if (skiplf_ && pos_ < text_.size()) {
                // The CR that ended the last line and this LF are one CR LF.
                if (text_[pos_] == QLatin1Char('\n'))
                    ++pos_;
                skiplf_ = false;
                scan_ = std::max(scan_, pos_);
            }
            if (!skiplf_) {
                const auto* data = reinterpret_cast<const char16_t*>(text_.constData());
                const qsizetype size = text_.size();
                qsizetype k = scan_;
                while (k < size && data[k] != u'\n' && data[k] != u'\r')
                    ++k;
                if (k < size) {
                    line = QStringView(data + pos_, k - pos_);
                    skiplf_ = data[k] == u'\r';
                    pos_ = scan_ = k + 1;
                    return true;
                }
                scan_ = size;
            }
            if (!fill()) {
                // A last line without a terminator is still a line.
                if (pos_ >= text_.size())
                    return false;
                line = QStringView(text_).sliced(pos_);
                pos_ = scan_ = text_.size();
                return true;
            }
        }
    }

private:
    // Decodes one more chunk onto the unread text; false at the end of the device.
    bool fill() {
        if (eof_)
            return false;
        if (pos_ > 0) {
            // Only the unfinished line is kept; a long line is moved once at most.
            text_.remove(0, pos_);
            scan_ -= pos_;
            pos_ = 0;
        }
        // A file or buffer says what is left; a stream that hands out little at a time is
        // not asked for ever larger reads.
        const qsizetype want =
            in_.isSequential() ? chunk_ : std::clamp<qsizetype>(in_.bytesAvailable(), 1, chunk_);
        if (raw_.size() < held_ + want)
            raw_.resize(held_ + want);
        const qint64 got = in_.read(raw_.data() + held_, want);
        if (got == want)
            chunk_ = std::min(2 * chunk_, chunkbytes);
        if (got <= 0) {
            eof_ = true;
            if (held_ == 0)
                return false;
            // The rest in one call, with a line end after it so that an incomplete sequence at
            // the very end of the file is not kept back but replaced.
            raw_[held_] = '\n';
            text_.append(decoder_.decode(QByteArrayView(raw_.constData(), held_ + 1)));
            text_.chop(1);
            held_ = 0;
            return true;
        }
        const qsizetype avail = held_ + static_cast<qsizetype>(got);
        const qsizetype whole = utf8_ ? utf8cut(raw_.constData(), avail, held_) : avail;
        if (whole > 0)
            text_.append(decoder_.decode(QByteArrayView(raw_.constData(), whole)));
        held_ = avail - whole;
        std::memmove(raw_.data(), raw_.constData() + whole, static_cast<std::size_t>(held_));
        return true;
    }

    QIODevice& in_;
    QStringDecoder decoder_;
    bool utf8_;
    QByteArray raw_;     // the chunk read, with the bytes held back from the last one in front
    qsizetype held_ = 0; // bytes held back for the next chunk, always fewer than a chunk
    qsizetype chunk_ = firstchunk;
    QString text_;        // decoded text from the start of the unread line
    qsizetype pos_ = 0;   // where the unread line starts in text_
    qsizetype scan_ = 0;  // where the search for the line end goes on
    bool skiplf_ = false; // the last line ended with CR: an LF right after it belongs to it
    bool eof_;
};

// A decoder by name. Debian's toolkit links ICU, which knows all three names; should a build
// lack one, Latin-1 still reads every byte as one character, so digits and times survive.
QStringDecoder nameddecoder(const char* name) {
    QStringDecoder d(name);
    if (d.isValid())
        return d;
    return QStringDecoder(QStringConverter::Latin1);
}

} // namespace

QString thou2frm(const QString& m) {
    return framesof(m);
}

QString splitsrt(QString& s) {
    const QString t = s.trimmed();
    const qsizetype p = t.indexOf(QLatin1Char(',')) + 1; // 0 when there is no comma
    const QChar colon = QLatin1Char(':');
    QString intext = leftof(t, p - 1).toString() + colon + framesof(midof(t, p + 1, 3));
    s = midof(t, 18, 8).toString() + colon + framesof(rightof(t, 3));
    return intext;
}

QList<cuedata> readsrt(QIODevice& in, std::int32_t kencoding) {
    const bool utf8 = kencoding < 1 || kencoding > 3;
    linereader reader(in,
                      kencoding == 1   ? nameddecoder("macintosh")
                      : kencoding == 2 ? nameddecoder("x-mac-centraleurroman")
                      : kencoding == 3 ? nameddecoder("windows-1252")
                                       : QStringDecoder(QStringConverter::Utf8),
                      utf8);
    QList<cuedata> qarray;
    std::int32_t i = -1;
    bool firstline = false; // the current cue still awaits its first text line
    QStringView line;
    while (i <= lastcue && reader.next(line)) {
        const QStringView s = line.trimmed();
        if (s.isEmpty())
            continue;
        if (isdigit(s.front())) {
            // Lines are told apart by characters, not by units of the text's storage.
            if (s.size() < 5 || (s.size() < 10 && charsin(s, s.size()) < 5)) {
                qarray.append(cuedata{});
                ++i;
                qarray.back().qnum = s.toString();
                firstline = true;
                continue;
            }
            const qsizetype colon = s.indexOf(QLatin1Char(':'));
            if (colon >= 0 && charsin(s, colon) == 2) {
                // A time line before the first number line has no cue to go to.
                if (i >= 0) {
                    cuedata& c = qarray.back();
                    c.qout = s.toString();
                    c.qin = splitsrt(c.qout);
                    c.infrms = qvsr::str2frms(c.qin);
                    c.outfrms = qvsr::str2frms(c.qout);
                }
                continue;
            }
        }
        if (i < 0)
            continue;
        cuedata& c = qarray.back();
        if (firstline) {
            c.qline1 = s.toString();
            firstline = false;
        } else {
            c.qline2 = s.toString();
        }
    }
    return qarray;
}

QList<cuedata> readtext(QIODevice& in) {
    linereader reader(in, nameddecoder("windows-1252"), false);
    QList<cuedata> qarray;
    std::int32_t n = 0;
    QStringView line;
    while (n <= lastcue && reader.next(line)) {
        if (line.size() > 5) {
            qarray.append(cuedata{});
            qarray.back().qline1 = line.toString();
            ++n;
        }
    }
    return qarray;
}

} // namespace cueimport
