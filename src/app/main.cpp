#include "cuelist/Main.h"
#include "cuelist/FileTypes1.h"

#include "platform/toolkit.h"

#include <QApplication>

int main(int argc, char** argv) {
    FileTypes1::registertypes();
    QApplication app(argc, argv);
    toolkit::setapplicationfont();
    QApplication::setApplicationName(QStringLiteral("parlent"));
    // Closing the display window must not end the program; closing the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    Main::instance();
    return QApplication::exec();
}
