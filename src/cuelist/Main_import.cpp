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

// The operator's choice of a file to import, or an empty text when cancelled.
QString choosefile() {
    return toolkit::getopenfile(QString(), QString(), {FileTypes1::pText()});
}

// Opens the chosen file for reading; tells the operator when it cannot be read.
bool openforreading(QFile& f) {
    if (f.open(QIODevice::ReadOnly))
        return true;
    toolkit::messagebox(QStringLiteral("The file \"%1\" could not be opened.")
                            .arg(QDir::toNativeSeparators(f.fileName())));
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
    flist = choosefile();
    if (flist.isEmpty())
        return;
    // Checked before anything changes: an unreadable file leaves the list and the Offset key.
    QFile f(flist);
    if (!openforreading(f))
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
    flist = choosefile();
    if (flist.isEmpty())
        return;
    QFile f(flist);
    if (!openforreading(f))
        return;
    qarray = cueimport::readtext(f);
    f.close();
    currentq = 0;
    qsel = 0;
    loadlist(1);
    setscrollmax(static_cast<std::int32_t>(qarray.size()));
}

void Main::setencoding(std::int32_t c) {
    kencoding = c;
    for (int j = 0; j < 4; ++j) {
        if (QAction* item = menubar->item(QStringLiteral("mencoding"), j))
            item->setChecked(j == c);
    }
    config::putconfig(QStringLiteral("kencoding"), c);
}
