// The main window: the list keys (Delete, Split), Edit and Test.
#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "midi/midisr.h"
#include "platform/toolkit.h"

void Main::kdelete_Action() {
    // Without a selected cue of the list (after an SRT import, or past the end after deleting
    // the last cue) there is nothing to delete.
    if (qsel < 0 || qsel >= qarray.size())
        return;
    qarray.removeAt(qsel);
    // The search cursor must start its next walk inside the list.
    if (currentq >= qarray.size())
        currentq = std::max<std::int32_t>(0, static_cast<std::int32_t>(qarray.size()) - 1);
    loadlist(llstart);
}

void Main::ksplit_Action() {
    if (qsel < 0 || qsel >= qarray.size())
        return;
    QString label = QStringLiteral("new");
    if (qsel > 1) {
        label = qarray[qsel].qnum;
        const QChar last = label.isEmpty() ? QChar() : label.back().toUpper();
        if (last == QLatin1Char('A') || last == QLatin1Char('B') || last == QLatin1Char('C'))
            label.back() = QChar(last.unicode() + 1);
        else
            label += QLatin1Char('A');
    }
    // A copy of the selected cue goes in after it, so the list stays in time order.
    cuedata copy = qarray[qsel];
    copy.qnum = label;
    qarray.insert(qsel + 1, copy);
    loadlist(llstart);
}

void Main::kedit_action() {
    QColor c = kedit->litcolor;
    if (toolkit::pickcolor(c, QStringLiteral("Select Lit Color")))
        kedit->litcolor = c;
    kedit->setlit(!kedit->lit);
}

void Main::ktest_action() {
    ktest->setlit(!ktest->lit);
}

void Main::kcmd_action(int index) {
    // The pressed key is lit before its command goes out; pressing it again sends it again.
    const std::int32_t command = index == 0 ? 1 : 3;
    kcmd[index == 0 ? 1 : 0]->setlit(false);
    klocate->setlit(false);
    kcmd[index == 0 ? 0 : 1]->setlit(true);
    midisr::midicmd1(command);
}
