#include "cuelist/Main.h"
#include "cuelist/FileTypes1.h"

#include <QApplication>

int main(int argc, char** argv) {
    FileTypes1::registertypes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("parlent"));
    // Closing the display window must not end the program; closing the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    Main::instance();
    return QApplication::exec();
}
