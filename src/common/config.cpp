#include "common/config.h"

#include "common/pixels.h"
#include "common/qvsr.h"
#include "platform/toolkit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

namespace config {

namespace {

std::array<QString, entries> parray;
bool cfound = false;
QString filename;

// A value (or key) with a line break would put every later line of the file out of step, so
// each CR and LF is stored as a blank.
QString oneline(const QString& s) {
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString out = s;
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits the file's bytes into at most `entries` lines. Lines end at LF, CR LF or a lone CR
// (a file edited by hand elsewhere); the terminator is not part of the line.
void loadlines(const QByteArray& bytes) {
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // A byte-order mark from an editor is not part of the first key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    int i = 0;
    while (i < entries && start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        parray[i++] = QString::fromUtf8(bytes.constData() + start, end - start);
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

void initconfig(const QString& basename) {
    parray.fill(QString());
    cfound = false;
    filename = basename + QStringLiteral(".ini");
    QFile f(filepath());
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Only the first 256 lines count: reading stops once they are whole, so a huge stray file is
    // not pulled into memory for them. Line ends are counted as the lines are split (LF, CR LF
    // or a lone CR, each one end), also where a CR LF pair straddles two reads.
    QByteArray bytes;
    int lines = 0;
    bool lastcr = false;
    while (lines < entries && !f.atEnd()) {
        const QByteArray chunk = f.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        for (const char c : chunk) {
            if (c == '\r' || (c == '\n' && !lastcr))
                ++lines;
            lastcr = c == '\r';
        }
        bytes += chunk;
    }
    loadlines(bytes);
}

QString filepath() {
    if (filename.isEmpty())
        return {};
    return QDir(toolkit::appfolder()).filePath(filename);
}

int findconfig(const QString& key) {
    cfound = false;
    for (int k = 0; k < pairs; ++k) {
        const QString& K = parray[2 * k];
        if (K.isEmpty())
            return k;
        if (same(K, key)) {
            cfound = true;
            return k;
        }
    }
    return 0;
}

bool found() {
    return cfound;
}

const std::array<QString, entries>& table() {
    return parray;
}

QString getstring(const QString& key) {
    const int k = findconfig(key);
    return cfound ? parray[2 * k + 1] : QString();
}

std::int32_t getint(const QString& key) {
    const QString s = getstring(key);
    if (!cfound)
        return -1;
    return qvsr::toint32(qvsr::val(s));
}

bool getbool(const QString& key) {
    const QString s = getstring(key);
    return cfound && same(s, QStringLiteral("true"));
}

QColor getcolor(const QString& key) {
    const auto bits = static_cast<std::uint32_t>(qvsr::toint32(qvsr::val(getstring(key))));
    return QColor(static_cast<int>((bits >> 16) & 0xff), static_cast<int>((bits >> 8) & 0xff),
                  static_cast<int>(bits & 0xff));
}

void putconfig(const QString& key, const QString& value) {
    const QString v = oneline(value);
    const int k = findconfig(key);
    parray[2 * k] = oneline(key);
    if (!same(parray[2 * k + 1], v)) {
        parray[2 * k + 1] = v;
        saveconfig();
    }
}

void putconfig(const QString& key, const char* value) {
    putconfig(key, QString::fromUtf8(value));
}

void putconfig(const QString& key, std::int32_t value) {
    putconfig(key, QString::number(value));
}

void putconfig(const QString& key, const QColor& value) {
    const QColor c = value.toRgb();
    putconfig(key, static_cast<std::int32_t>(c.red() * 65536 + c.green() * 256 + c.blue()));
}

void putbool(const QString& key, bool value) {
    putconfig(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void getwindowpoz(QWidget& window, const QString& name) {
    // A place far beyond any screen is shown at the farthest place a window can take; the
    // stored value stays as it is.
    const std::int32_t left = getint(name + QStringLiteral("_left"));
    if (cfound)
        window.move(pixels::place(left), window.y());
    const std::int32_t top = getint(name + QStringLiteral("_top"));
    if (cfound)
        window.move(window.x(), pixels::place(top));
}

void putwindowpoz(const QWidget& window, const QString& name) {
    const int left = window.x();
    const int top = window.y();
    putconfig(name + QStringLiteral("_left"), left);
    putconfig(name + QStringLiteral("_top"), top);
}

void saveconfig() {
    // Before initconfig the store has no file of its own; the table keeps the value.
    const QString path = filepath();
    if (path.isEmpty())
        return;
    QByteArray out;
    // The loader drops one leading byte-order mark, so a first key that starts with one (only
    // a hand-edited file can make it) is written behind a mark of its own to read back whole.
    if (parray[0].startsWith(QChar(0xFEFF)))
        out += "\xEF\xBB\xBF";
    for (const QString& entry : parray) {
        out += entry.toUtf8();
        out += '\n';
    }
    // Written beside the old file and renamed over it: a crash or a full disk mid-save leaves
    // the previous complete file. Failures are not reported; the next changing put tries again.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return;
    }
    f.commit();
}

} // namespace config
