// The program as it starts, with the ports window's polling thread running; the main window
// closes shortly after the event loop starts. The exit status must be 0.
#include "cuelist/Main.h"
#include "midi/midiio.h"
#include "midi/midithread.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    toolkit::testseams().appfolder = QString::fromLocal8Bit(argv[1]);
    QApplication::setQuitOnLastWindowClosed(false);
    Main::instance();
    midiio::existing()->midithread1->startthread();
    QTimer::singleShot(300, [] { Main::existing()->close(); });
    return QApplication::exec();
}
