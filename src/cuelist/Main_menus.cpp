// The main window: its menu handlers, registered by item name.
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "cuelist/MenuBar1.h"
#include "display/display1.h"
#include "display/Options.h"
#include "midi/midiio.h"

#include <QAction>

void Main::AddMenuHandlers() {
    const auto handle = [this](const char* name, bool (Main::*handler)()) {
        if (QAction* item = menubar->item(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    handle("ImportQV", &Main::_ImportQV_Action);
    handle("ImportSRT", &Main::_ImportSRT_Action);
    handle("OptionsTextDisplay", &Main::_OptionsTextDisplay_Action);
    handle("OptionsSelectMIDI", &Main::_OptionsSelectMIDI_Action);
    for (int j = 0; j < 4; ++j) {
        if (QAction* item = menubar->item(QStringLiteral("mencoding"), j)) {
            // setencoding sets every check mark, the clicked item's among them.
            connect(item, &QAction::triggered, this, [this, j] { _mencoding_Action(j); });
        }
    }
}

bool Main::_OptionsTextDisplay_Action() {
    statictext* line = display1::instance()->Line1;
    if (line->text().isEmpty())
        line->setText(QStringLiteral("Test\r\ntestyg"));
    // Shown as it was left; a window the operator closed comes back fresh with the stored
    // settings applied again.
    Options* options = Options::instance();
    options->show();
    options->raise();
    options->activateWindow();
    return true;
}

bool Main::_OptionsSelectMIDI_Action() {
    midiio* ports = midiio::instance();
    ports->show();
    ports->raise();
    ports->activateWindow();
    return true;
}
