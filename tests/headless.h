#pragma once

#include <QByteArray>
#include <QDir>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

// Before the QApplication of a test or measurement program: the offscreen platform and a
// private runtime folder, unless the caller chose otherwise (CTest's discovery, for one, runs
// the test program without the test's environment).
inline void useheadlessdefaults() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toUtf8() + "/parlent-runtime-" +
                               QByteArray::number(static_cast<qint64>(getuid()));
        mkdir(dir.constData(), 0700);
        chmod(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
}
