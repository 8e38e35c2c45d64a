// The main window: importing cue lists and choosing the SRT text encoding.
#include "common/config.h"
#include "common/qvkey.h"
#include "cuelist/cueimport.h"
#include "cuelist/FileTypes1.h"
#include "cuelist/Main.h"
#include "cuelist/MenuBar1.h"
#include "platform/toolkit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace {

// Asks the operator for a file to import (kept in `chosen`, empty when cancelled) and opens it.
// False when cancelled or unreadable; an unreadable file is named in a message.
bool openchosen(QString& chosen, QFile& f) {
    chosen = toolkit::getopenfile(QString(), QString(), {FileTypes1::pText()});
    if (chosen.isEmpty())
        return false;
    f.setFileName(chosen);
    if (f.open(QIODevice::ReadOnly))
        return true;
    toolkit::messagebox(QStringLiteral("The file \"%1\" could not be opened.")
                            .arg(QDir::toNativeSeparators(chosen)));
    return false;
}

} // namespace

bool Main::_ImportSRT_Action() {
    listtype = 1;
    SRTimport();
    return true;
}

bool Main::_ImportQV_Action() {
    listtype = 0;
    QVimport();
    return true;
}

bool Main::_mencoding_Action(int index) {
    setencoding(index);
    return true;
}

void Main::SRTimport() {
    // Checked before anything changes: an unreadable file leaves the list and the Offset key.
    QFile f;
    if (!openchosen(flist, f))
        return;
    tcoffset->setcaption(QStringLiteral("00:00:00:00"));
    tcoffset->setlit(false);
    qarray = cueimport::readsrt(f, kencoding);
    f.close();
    currentq = 0;
    qsel = -1;
    ScrollBar1->setValue(0);
    loadlist(0);
    setscrollmax(static_cast<std::int32_t>(qarray.size()) - 13);
}

void Main::QVimport() {
    QFile f;
    if (!openchosen(flist, f))
        return;
    qarray = cueimport::readtext(f);
    f.close();
    currentq = 0;
    qsel = 0;
    // The range first: a shorter list pulls the scroll bar's value down, and its handler
    // reloads the rows; the rows then show the list from its second cue all the same.
    setscrollmax(static_cast<std::int32_t>(qarray.size()));
    loadlist(1);
}

void Main::setencoding(std::int32_t c) {
    kencoding = c;
    for (int j = 0; j < 4; ++j) {
        if (QAction* item = menubar->item(QStringLiteral("mencoding"), j))
            item->setChecked(j == c);
    }
    config::putconfig(QStringLiteral("kencoding"), c);
}
