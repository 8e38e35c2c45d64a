/*
 * Builds the window's menu bar with File, Options and Edit menus, in that order. Each item gets an
 * object name, and items of the encoding array also get an index property, so MenuBar1::item can
 * find them by name afterwards. Quit and the Edit commands are wired here. The Import, Options and
 * encoding items get no handler here, so they do nothing until the main window connects them. The
 * Edit commands read the keyboard focus only when they are triggered, so they act on whichever
 * line edit holds it at that moment.
 */
#include "cuelist/MenuBar1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

// The dynamic property that holds an item's position within a menu-item array: the four encoding
// items share the name "mencoding" and differ only by this value.
constexpr const char* indexproperty = "menuindex";

// An empty shortcut assigns none; an index below 0 leaves the property unset, and item() then
// reads it through toInt as 0.
QAction* additem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}, int index = -1) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    if (index >= 0)
        a->setProperty(indexproperty, index);
    return a;
}

// The edit field that has the keyboard focus; an editable combo box keeps the focus itself for
// its field.
QLineEdit* focusededit() {
    QWidget* w = QApplication::focusWidget();
    // A combo box that is not editable has no line edit, so the command then does nothing.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

// The standard editing commands act on the edit field that has the keyboard focus, as the
// toolkit's own handling would; the program registers no handler for them.
template <typename F> void onfocusededit(QAction* a, F f) {
    // The action is the connection's context, so the handler goes away with the action.
    QObject::connect(a, &QAction::triggered, a, [f] {
        if (QLineEdit* edit = focusededit())
            f(edit);
    });
}

} // namespace

MenuBar1::MenuBar1() {
    // The platform's own global menu bar would take the bar out of the window.
    setNativeMenuBar(false);
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::Untitled0() {
    QMenu* file = addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit =
        additem(file, "FileQuit", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // closeAllWindows sends each top-level window a close event, so the main window's closeEvent
    // still runs before the program ends.
    connect(quit, &QAction::triggered, this, [] { QApplication::closeAllWindows(); });

    QMenu* encoding = file->addMenu(QStringLiteral("Encoding"));
    encoding->menuAction()->setObjectName(QStringLiteral("FileEncoding"));
    const QString names[] = {QStringLiteral("None"), QStringLiteral("Mac Roman"),
                             QStringLiteral("MacCentralEurRoman"), QStringLiteral("WindowsANS")};
    // Indices 0 to 3 match the kencoding values that setencoding checks; the items are in no
    // exclusive group, so only setencoding keeps a single check mark.
    for (int i = 0; i < 4; ++i)
        additem(encoding, "mencoding", names[i], {}, i)->setCheckable(true);

    QMenu* import = file->addMenu(QStringLiteral("Import"));
    import->menuAction()->setObjectName(QStringLiteral("UntitledItem1"));
    additem(import, "ImportSRT", QStringLiteral("SRT"));
    additem(import, "ImportQV", QStringLiteral("QV"));
}

void MenuBar1::Untitled1() {
    QMenu* options = addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("OptionsMenu"));
    additem(options, "OptionsTextDisplay", QStringLiteral("Insert Options"));
    additem(options, "OptionsSelectMIDI", QStringLiteral("Select MIDI"));
}

void MenuBar1::Untitled2() {
    QMenu* edit = addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    onfocusededit(
        additem(edit, "EditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
        [](QLineEdit* e) { e->undo(); });
    edit->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    onfocusededit(
        additem(edit, "EditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X)),
        [](QLineEdit* e) { e->cut(); });
    onfocusededit(
        additem(edit, "EditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)),
        [](QLineEdit* e) { e->copy(); });
    onfocusededit(
        additem(edit, "EditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)),
        [](QLineEdit* e) { e->paste(); });
    // With no selection, del removes the character after the cursor; this item has no shortcut.
    onfocusededit(additem(edit, "EditClear", QStringLiteral("&Delete")),
                  [](QLineEdit* e) { e->del(); });
    edit->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    onfocusededit(additem(edit, "EditSelectAll", QStringLiteral("Select &All"),
                          QKeySequence(Qt::CTRL | Qt::Key_A)),
                  [](QLineEdit* e) { e->selectAll(); });
}

// findChildren searches recursively, so items inside submenus and the submenus' own actions are
// found too; the first match is returned. For example, item("mencoding", 2) finds
// "MacCentralEurRoman", while an index below 0 takes the first item with that name.
QAction* MenuBar1::item(const QString& name, int index) const {
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName() != name)
            continue;
        if (index < 0 || a->property(indexproperty).toInt() == index)
            return a;
    }
    return nullptr;
}
