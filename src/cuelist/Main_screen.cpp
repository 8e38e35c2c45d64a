// The main window: the Screen key, which stretches the display window over the second screen
// and brings it back.
#include "common/config.h"
#include "common/qvkey.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "platform/toolkit.h"

void Main::kscreen_action() {
    kscreen->setlit(!kscreen->lit);
    const QList<QRect> screens = toolkit::screens();
    if (screens.size() < 2)
        kscreen->setlit(false);
    display1* d = display1::instance();
    const QString name = QStringLiteral("display1");
    if (kscreen->lit) {
        config::putwindowpoz(*d, name);
        const QRect second = screens[1];
        // The content, not the frame, covers the screen: a title bar would stand above it.
        d->setGeometry(QRect(second.topLeft(), d->size()));
        d->setFixedSize(second.size());
        d->restoretexttop();
    } else {
        // The position chosen on the second screen is kept for the next time there, as it was
        // given: a stored position beyond the window's reach is not cut down by showing it.
        config::putconfig(QStringLiteral("text_top"), d->texttop());
        config::getwindowpoz(*d, name);
        d->setFixedSize(600, 400);
    }
}
