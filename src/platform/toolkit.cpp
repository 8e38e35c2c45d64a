#include "platform/toolkit.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace toolkit {

seams& testseams() {
    static seams s;
    return s;
}

QString appfolder() {
    if (!testseams().appfolder.isEmpty())
        return testseams().appfolder;
    return QCoreApplication::applicationDirPath();
}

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
    if (testseams().launch)
        return testseams().launch(path, activate);
    // A file URL, never a command line: the path cannot change what is run.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace toolkit
