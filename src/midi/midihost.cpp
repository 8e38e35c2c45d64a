#include "midi/midihost.h"

#include "cuelist/Main.h"
#include "display/keybd.h"
#include "midi/logview.h"
#include "midi/midiio.h"

#include <QLabel>

midihost& midihost::program() {
    static midihost h;
    return h;
}

void midihost::updpoz(const QString& tc) {
    Main::instance()->updpoz(tc);
}

bool midihost::loginvisible() {
    // The list's own flag, not whether the window shows: lines go in while it is hidden too.
    return !midiio::instance()->eListin->isHidden();
}

void midihost::login(const QString& line) {
    midiio::instance()->inputline(line);
}

bool midihost::portsshown() {
    return midiio::instance()->isVisible();
}

void midihost::setmtcstr(const QString& frames) {
    midiio::instance()->mtcstr->setText(frames);
}

void midihost::outlong(const QByteArray& message) {
    midiio::instance()->outlong(message);
}

std::optional<QString> midihost::asktimecode(const QString& start) {
    return keybd::ask(start);
}
