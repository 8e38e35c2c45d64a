/*
 * Test helpers: a temporary program folder set through the toolkit seams, plain file reading and
 * writing, byte arrays from integers, settings files in line-pair form, closing every program
 * window, and building cues from frame counts.
 */
#include "testutil.h"

#include "common/qvsr.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/keybd.h"
#include "display/Options.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"

#include <QFile>

tempappfolder::tempappfolder() {
    toolkit::testseams().appfolder = dir_.path();
}

tempappfolder::~tempappfolder() {
    // Resets every seam to its default, not just appfolder, so message box and quit replacements
    // go too.
    toolkit::testseams() = toolkit::seams{};
}

QByteArray readfile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writefile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray a;
    for (int v : values)
        a.append(static_cast<char>(v));
    return a;
}

void writesettings(const QString& path, const QList<std::pair<QString, QString>>& pairs) {
    QByteArray ini;
    for (const auto& [key, value] : pairs)
        ini += key.toUtf8() + '\n' + value.toUtf8() + '\n';
    // Pads with empty lines to 256 in all; three pairs fill 6 lines and 250 newlines follow.
    for (qsizetype line = 2 * pairs.size(); line < 256; ++line)
        ini += '\n';
    writefile(path, ini);
}

void closewindows() {
    delete Main::existing();
    delete display1::existing();
    delete Options::existing();
    delete midiio::existing();
    delete keybd::existing();
}

cuedata timedcue(std::int32_t in, std::int32_t out, const QString& line1, const QString& line2) {
    cuedata c;
    // The cue number is the in frame count as text.
    c.qnum = QString::number(in);
    c.infrms = in;
    c.outfrms = out;
    c.qin = qvsr::frms2str(in);
    c.qout = qvsr::frms2str(out);
    c.qline1 = line1;
    c.qline2 = line2;
    return c;
}
