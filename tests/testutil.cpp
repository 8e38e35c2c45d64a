#include "testutil.h"

#include "platform/toolkit.h"

#include <QFile>

tempappfolder::tempappfolder() { toolkit::testseams().appfolder = dir_.path(); }

tempappfolder::~tempappfolder() { toolkit::testseams() = toolkit::seams{}; }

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
