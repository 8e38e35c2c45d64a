// Saves settings in an endless loop, changing a value with every put, until it is killed.
// The kill test uses it to catch a save that could leave a torn settings file.
#include "common/config.h"
#include "platform/toolkit.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    toolkit::testseams().appfolder = QString::fromLocal8Bit(argv[1]);
    config::initconfig(QStringLiteral("parlent"));
    // Enough pairs that a save is more than one small write.
    for (int k = 0; k < 100; ++k)
        config::putconfig(QStringLiteral("key%1").arg(k), QString(40, QLatin1Char('x')));
    for (std::int32_t n = 0;; ++n) {
        config::putconfig(QStringLiteral("counter"), n);
        config::putconfig(QStringLiteral("key%1").arg(n % 100), QString::number(n).repeated(8));
    }
}
