/*
 * Carries out each toolkit service by first asking the process-wide seams from testseams(): a
 * filled member (a non-empty folder text, a set function) answers in place of the real service,
 * otherwise the Qt dialog, desktop service or query runs. Tests fill the seams before calling, and
 * the replacements stay until a test clears them.
 */
#include "platform/toolkit.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace toolkit {

// A function-local static, made on first use and shared by every service for the rest of the
// process.
seams& testseams() {
    static seams s;
    return s;
}

QString appfolder() {
    // An empty folder text counts as no replacement, so a test cannot make the folder empty.
    if (!testseams().appfolder.isEmpty())
        return testseams().appfolder;
    return QCoreApplication::applicationDirPath();
}

// Each type becomes "name (*.ext …)" and the types join with ";;", e.g. {"Text", {"txt", "md"}}
// gives "Text (*.txt *.md)"; a type without extensions gives "Text ()".
QString filtertext(const QList<filetype>& types) {
    QStringList parts;
    for (const filetype& t : types) {
        QStringList globs;
        for (const QString& e : t.extensions)
            globs << QStringLiteral("*.") + e;
        parts << QStringLiteral("%1 (%2)").arg(t.name, globs.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(";;"));
}

QString getopenfile(const QString& title, const QString& folder, const QList<filetype>& types) {
    if (testseams().getopenfile)
        return testseams().getopenfile(title, folder, types);
    return QFileDialog::getOpenFileName(nullptr, title, folder, filtertext(types));
}

bool launch(const QString& path, bool activate) {
    // activate reaches only the replacement; the real service does not use it.
    if (testseams().launch)
        return testseams().launch(path, activate);
    // A file URL, never a command line: the path cannot change what is run.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void messagebox(const QString& text) {
    if (testseams().messagebox) {
        testseams().messagebox(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    box.exec();
}

bool pickcolor(QColor& colour, const QString& prompt) {
    if (testseams().pickcolor)
        return testseams().pickcolor(colour, prompt);
    const QColor chosen = QColorDialog::getColor(colour, nullptr, prompt);
    // QColorDialog answers a cancel with an invalid colour, so colour keeps its value and false is
    // returned.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

void setapplicationfont() {
    const QString family = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::hasFamily(family))
        return;
    QFont f = QApplication::font();
    f.setFamily(family);
    f.setFamilies({family});
    QApplication::setFont(f);
}

QList<QRect> screens() {
    if (testseams().screens)
        return testseams().screens();
    QList<QRect> bounds;
    // Each screen's geometry in virtual-desktop coordinates, kept in QGuiApplication's order.
    for (const QScreen* s : QGuiApplication::screens())
        bounds << s->geometry();
    return bounds;
}

QStringList fontnames() {
    if (testseams().fontnames)
        return testseams().fontnames();
    return QFontDatabase::families();
}

bool controlkey() {
    if (testseams().controlkey)
        return testseams().controlkey();
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

void quit(int code) {
    if (testseams().quit) {
        testseams().quit(code);
        return;
    }
    // Queued: a quit asked for during start-up, before the event loop runs, must still end it.
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace toolkit
