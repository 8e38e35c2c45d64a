// Draws a key as a window places it, with this caption, size and state, and saves its picture:
// what the program test expects to see on the screen. Run it on the program's display, so that
// the fonts and their rendering are the program's own.
// Usage: keypicture <caption> <width> <height> <lit: 0 or 1> <file.png>
#include "common/qvkey.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: keypicture <caption> <width> <height> <lit> <file.png>\n");
        return 2;
    }
    toolkit::setapplicationfont();
    qvkey k;
    qvkey::placed(k, 0);
    k.resize(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    k.Event_Open();
    k.setcaption(QString::fromLocal8Bit(argv[1]));
    k.setlit(QByteArray(argv[4]) == "1");
    const QImage& picture = k.picture();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[5])))
        return 1;
    return 0;
}
