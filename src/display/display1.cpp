#include "display/display1.h"

#include "common/config.h"
#include "common/pixels.h"
#include "common/qvkey.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "display/Options.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace {

QPointer<display1>& slot() {
    static QPointer<display1> open;
    return open;
}

} // namespace

display1* display1::instance() {
    if (slot().isNull()) {
        auto* d = new display1;
        slot() = d;
        d->show();
    }
    return slot();
}

display1* display1::existing() {
    return slot();
}

display1::display1() : QWidget(nullptr, Qt::Window) {
    Layout();
    CreateControls();
    Event_Open();
}

void display1::Layout() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Insert Display"));
    // Floats above the other windows; a close box but no minimise, maximise or resizing.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 400);
    setAutoFillBackground(true);
    setbackcolor(QColor(0, 0, 255));
}

void display1::CreateControls() {
    bgnd1 = new roundrect(this);
    bgnd1->setGeometry(20, 301, 560, 61);
    bgnd1->fillcolor = QColor(255, 255, 255);
    bgnd1->borderwidth = 0;
    bgnd1->ovalwidth = 16;
    bgnd1->ovalheight = 16;

    Line1 = new statictext(this);
    Line1->setGeometry(30, 151, 540, 61);
    Line1->setText(QStringLiteral("Test"));
    Line1->centred = true;
    Line1->textcolor = QColor(255, 0, 0);
    Line1->textfont = QStringLiteral("System");
    Line1->textsize = 0;
}

void display1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box is anchored to both side edges, 20 pixels in.
    bgnd1->resize(width() - 40, bgnd1->height());
    // The first layout as the window shows (no old size) is no change: the window is made
    // before the settings are loaded, and the options window must not be built from them yet.
    if (event->oldSize().isValid())
        Event_Resized();
}

void display1::Event_Resized() {
    Options::instance()->text_top->setMaximum(height() - Line1->height());
    Line1->resize(bgnd1->width(), Line1->height());
}

void display1::Event_Open() {
    Line1->setText(QStringLiteral("Test Ll\r\nygq"));
}

QColor display1::backcolor() const {
    return palette().color(QPalette::Window);
}

void display1::setbackcolor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void display1::placetext(std::int32_t t) {
    placed_ = t;
    bgnd1->move(bgnd1->x(), pixels::place(t));
    Line1->move(Line1->x(), pixels::place(std::int64_t{t} - Line1->textsize));
}

std::int32_t display1::texttop() const {
    return bgnd1->y() == pixels::place(placed_) ? placed_ : bgnd1->y();
}

void display1::settexttop(int t) {
    if (Main::instance()->kscreen->lit) {
        config::putconfig(QStringLiteral("text_top"), t);
        restoretexttop();
    } else {
        placetext(t);
    }
}

void display1::restoretexttop() {
    placetext(config::getint(QStringLiteral("text_top")));
}
