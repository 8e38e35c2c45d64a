#include "testutil.h"

#include "platform/toolkit.h"

#include <QFile>

tempappfolder::tempappfolder() {
    toolkit::testseams().appfolder = dir_.path();
}

tempappfolder::~tempappfolder() {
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
    for (qsizetype line = 2 * pairs.size(); line < 256; ++line)
        ini += '\n';
    writefile(path, ini);
}
