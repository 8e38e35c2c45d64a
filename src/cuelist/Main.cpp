// The main window: building, start-up and shutdown.
#include "cuelist/Main.h"

#include "common/config.h"
#include "common/qvkey.h"
#include "common/roundrect.h"
#include "cuelist/MenuBar1.h"
#include "cuelist/qvcue.h"
#include "cuelist/qvpic.h"
#include "display/display1.h"
#include "display/Options.h"
#include "midi/midihost.h"
#include "midi/midiio.h"
#include "midi/midisr.h"
#include "platform/toolkit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// The one open main window; QPointer turns null once the window is destroyed, so instance then
// builds a new one.
QPointer<Main>& slot() {
    static QPointer<Main> open;
    return open;
}

// A key as every window places it: light green when lit, the system font in bold.
qvkey* placekey(QWidget* parent, int left, int top, int width, int height, int textsize = 0) {
    // Geometry comes before placed, as placed requires; the key's Event_Open later replaces the
    // text size from its height.
    auto* k = new qvkey(parent);
    k->setGeometry(left, top, width, height);
    qvkey::placed(*k, textsize);
    return k;
}

QPushButton* bevelbutton(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* b = new QPushButton(caption, parent);
    // A fixed 22-pixel height; no focus, so a click leaves the keyboard focus where it was.
    b->setGeometry(left, top, width, 22);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, 20);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace

Main* Main::instance() {
    if (slot().isNull()) {
        // The constructor registers the window first thing, so that whatever reaches Main while
        // the start-up runs (the display, the ports window) finds this one.
        auto* m = new Main;
        m->show();
        // The display floats above the main window, also where no window manager keeps it so.
        if (display1* d = display1::existing())
            d->raise();
    }
    return slot();
}

Main* Main::existing() {
    return slot();
}

Main::Main() : QMainWindow(nullptr) {
    slot() = this;
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Each control's Event_Open runs once all are created and before the window's own Event_Open,
    // which then moves and resizes them.
    for (qvcue* row : qvcue1)
        row->Event_Open();
    headings->Event_Open();
    for (qvkey* k : {kedit, tcout, tcin, kscreen, ktest, Mpoz, kcmd[0], kcmd[1], klocate, tcoffset})
        k->Event_Open();
    Event_Open();
}

void Main::Layout() {
    menubar = new MenuBar1;
    setMenuBar(menubar);
    setWindowTitle(QStringLiteral("Cue List"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    area = new QWidget(this);
    area->setObjectName(QStringLiteral("area"));
    setCentralWidget(area);
    // The filter turns resizes of the content area into Event_Resized.
    area->installEventFilter(this);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The window's height adds the menu bar to the 600-pixel content area.
    resize(800, 600 + menubar->sizeHint().height());
    area->resize(800, 600);
}

void Main::CreateControls() {
    // Created in this order so that a later control lies above an earlier one, as laid out.
    auto makerow = [this](int i, int top, int height) {
        auto* row = new qvcue(area);
        row->setGeometry(4, top, 642, height);
        // kt set here is replaced by 4 in Event_Open.
        row->kt = 5;
        row->iscue = true;
        row->subtitle = true;
        row->litcolor = QColor(0, 255, 0);
        row->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each row reports its own index.
        connect(row, &qvcue::action, this, [this, i] { qvcue1_action(i); });
        qvcue1[static_cast<std::size_t>(i)] = row;
    };
    // Rows 0 and 1 are created before the panel and keys, rows 2 to 13 after, which settles which
    // control lies above which.
    makerow(0, 114, 20);
    makerow(1, 140, 20);

    qvcuepanel = new roundrect(area);
    qvcuepanel->setGeometry(158, 0, 582, 81);

    kdelete = bevelbutton(area, QStringLiteral("Delete"), 561, 14, 60);
    connect(kdelete, &QPushButton::clicked, this, &Main::kdelete_Action);
    ksplit = bevelbutton(area, QStringLiteral("Split"), 503, 47, 60);
    connect(ksplit, &QPushButton::clicked, this, &Main::ksplit_Action);
    kedit = placekey(area, 575, 47, 60, 22);
    connect(kedit, &qvkey::action, this, &Main::kedit_action);
    Kgoin = bevelbutton(area, QStringLiteral("|<"), 254, 14, 31);
    tcout = placekey(area, 164, 47, 80, 22);
    connect(tcout, &qvkey::action, this, &Main::tcout_action);
    Kgoin1 = bevelbutton(area, QStringLiteral(">|"), 254, 47, 31);
    EditField1 = new QLineEdit(area);
    EditField1->setGeometry(326, 14, 50, 22);
    ComboBox1 = new QComboBox(area);
    ComboBox1->setEditable(true);
    ComboBox1->setGeometry(326, 47, 80, 22);
    StaticText1 = label(area, QStringLiteral("No."), 290, 14, 24);
    StaticText2 = label(area, QStringLiteral("Char"), 290, 47, 28);
    tcin = placekey(area, 164, 13, 80, 22);
    connect(tcin, &qvkey::action, this, &Main::tcin_action);
    Popup1 = new QComboBox(area);
    Popup1->setGeometry(405, 14, 80, 20);
    Popup1->addItems({QStringLiteral("Delete"), QStringLiteral("Insert Before"),
                      QStringLiteral("Insert After"), QStringLiteral("Split")});
    Popup1->setCurrentIndex(0);
    // Filled and set to Delete, but kept hidden.
    Popup1->setVisible(false);
    kscreen = placekey(area, 424, 44, 67, 25);
    connect(kscreen, &qvkey::action, this, &Main::kscreen_action);
    ktest = placekey(area, 497, 14, 50, 25);
    connect(ktest, &qvkey::action, this, &Main::ktest_action);

    makerow(2, 163, 30);
    makerow(3, 197, 30);

    headings = new qvcue(area);
    headings->setGeometry(4, 78, 642, 21);
    headings->kt = 5;
    headings->iscue = true;
    headings->subtitle = true;
    headings->litcolor = QColor(0, 255, 0);
    headings->setFocusPolicy(Qt::NoFocus);

    qvpic1 = new qvpic(area);
    qvpic1->setGeometry(764, 0, 144, 81);

    ScrollBar1 = new QScrollBar(Qt::Vertical, area);
    ScrollBar1->setGeometry(784, 114, 16, 460);
    ScrollBar1->setMinimum(0);
    ScrollBar1->setMaximum(100);
    ScrollBar1->setValue(0);
    ScrollBar1->setSingleStep(5);
    ScrollBar1->setPageStep(50);
    ScrollBar1->setTracking(true);
    // The list scrolls from the keyboard too.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &Main::ScrollBar1_ValueChanged);

    // Rows 4 to 13 start 38 pixels apart from 231; rows 12 and 13 are 20 high, the others 30.
    // Event_Open later stacks every row by its own height.
    for (int i = 4; i < 14; ++i)
        makerow(i, 231 + (i - 4) * 38, i < 12 ? 30 : 20);

    RoundRectangle1 = new roundrect(area);
    RoundRectangle1->setGeometry(2, 0, 150, 81);
    Mpoz = placekey(area, 8, 10, 138, 28);
    for (int i = 0; i < 2; ++i) {
        // These keys are given text size 14, though their Event_Open recomputes it from the
        // 22-pixel height as 12.
        kcmd[static_cast<std::size_t>(i)] = placekey(area, i == 0 ? 8 : 54, 47, 39, 22, 14);
        connect(kcmd[static_cast<std::size_t>(i)], &qvkey::action, this,
                [this, i] { kcmd_action(i); });
    }
    klocate = placekey(area, 101, 47, 45, 22, 14);
    connect(klocate, &qvkey::action, this, &Main::klocate_action);

    Timer1 = new QTimer(this);
    // Timer1_Action runs every 50 ms from construction on.
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &Main::Timer1_Action);
    Timer1->start();

    GroupBox1 = new QGroupBox(QStringLiteral("Offset"), area);
    GroupBox1->setGeometry(646, 7, 100, 62);
    tcoffset = placekey(area, 656, 38, 80, 22);
    connect(tcoffset, &qvkey::action, this, &Main::tcoffset_action);
}

void Main::Event_Open() {
    // kt is the list's left inset and, doubled, the space it leaves beside the scroll bar; kh goes
    // to every row and to the headings through setkh.
    kt = 4;
    kh = 16;
    ktest->setcaption(QStringLiteral("Test"));
    kscreen->setcaption(QStringLiteral("Screen"));
    // The cue panel stays at the top of the content area.
    qvcuepanel->move(qvcuepanel->x(), 0);
    for (qvkey* k : {tcin, tcout, tcoffset})
        k->setcaption(QStringLiteral("00:00:00:00"));
    tcout->setlit(true);
    tcin->setlit(true);
    Mpoz->setlit(true);
    Mpoz->setcaption(QStringLiteral("00:00:00:00"));

    // The headings sit just under the cue panel; with kt 4 and kh 16 they are 2 * 4 + 16 = 24
    // high.
    headings->move(headings->x(), qvcuepanel->height());
    headings->qnum = QStringLiteral("No.");
    headings->qin = QStringLiteral("In");
    headings->qout = QStringLiteral("Out");
    headings->qchar = QStringLiteral("Character");
    headings->qtext = QStringLiteral("Text");
    headings->resize(headings->width(), 2 * kt + kh);
    headings->setkh(kh);
    headings->kt = kt;
    headings->move(kt, headings->y());
    headings->iscue = false;

    // With the 81-pixel panel, the scroll bar's top is 81 + 4 = 85.
    ScrollBar1->move(ScrollBar1->x(), headings->y() + kt);
    ScrollBar1->setPageStep(13);

    for (int i = 0; i < 14; ++i) {
        qvcue* row = qvcue1[static_cast<std::size_t>(i)];
        row->setkh(kh);
        row->kt = kt;
        // Row i is placed i times its own height below the headings, at 81 + 24 = 105 plus that.
        row->move(kt, qvcuepanel->height() + headings->height() + i * row->height());
    }

    // The content area's height; the menu bar stands above it.
    const int h = qvcue1[13]->y() + kh + 25;
    // Whatever the window takes beyond the content area, such as the menu bar, is added back to
    // the window's height.
    resize(width(), h + (height() - area->height()));
    area->resize(area->width(), h);
    // Widths follow the new content size and the visible rows are loaded again.
    setsize();
    kedit->setcaption(QStringLiteral("Edit"));

    // The display exists before the options window applies the stored display settings.
    display1::instance();
    // The configuration is opened before readconfig and getint read from it.
    config::initconfig(QStringLiteral("parlent"));
    // Building the options window applies most stored display settings; readconfig the rest.
    Options* options = Options::instance();
    options->readconfig();
    options->hide();
    kcmd[0]->setcaption(QStringLiteral("[]"));
    kcmd[1]->setcaption(QStringLiteral(">"));
    klocate->setcaption(QStringLiteral("Locate"));
    // The host is handed over before init runs.
    midisr::sethost(&midihost::program());
    midisr::init();
    // Showing the ports window builds it: its open lists the ports and reopens the saved output
    // and input before the operator sees anything.
    midiio::instance()->hide();
    // The stored encoding is applied once the configuration is open and the ports window is built.
    setencoding(config::getint(QStringLiteral("kencoding")));
}

void Main::setsize() {
    const int W = area->width();
    const int H = area->height();
    // Clamped at 0, so a content area narrower than a control's left offset never asks for a
    // negative width.
    qvcuepanel->resize(std::max(0, W - qvcuepanel->x() - kt), qvcuepanel->height());
    // Headings and rows leave room for the scroll bar and for kt on both sides.
    headings->resize(std::max(0, W - 2 * kt - ScrollBar1->width()), headings->height());
    headings->offcolor = QColor(0, 128, 128);
    // The scroll bar ends 16 pixels above the bottom of the content area.
    ScrollBar1->resize(ScrollBar1->width(), std::max(0, H - ScrollBar1->y() - 16));
    for (qvcue* row : qvcue1)
        row->resize(std::max(0, W - 2 * kt - ScrollBar1->width()), row->height());
    // The rows are filled again from llstart at their new widths.
    loadlist(llstart);
}

void Main::Event_Resized() {
    // The scroll bar is anchored to the right edge: it keeps its distance from it.
    ScrollBar1->move(area->width() - ScrollBar1->width(), ScrollBar1->y());
    setsize();
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    // Resizes to a width of 0 or less are ignored.
    if (watched == area && event->type() == QEvent::Resize && area->width() > 0)
        Event_Resized();
    // The event goes on to the base class, so the area's own resize handling still runs.
    return QMainWindow::eventFilter(watched, event);
}

void Main::closeEvent(QCloseEvent* event) {
    // The close is accepted before Event_Close takes down the other windows and quits.
    event->accept();
    Event_Close();
}

void Main::Event_Close() {
    // Runs once: a second close, from any path, returns here.
    if (closing_)
        return;
    closing_ = true;
    // The display and the ports window close before the program quits.
    display1::instance()->close();
    if (midiio* ports = midiio::existing())
        ports->close();
    toolkit::quit(0);
}
