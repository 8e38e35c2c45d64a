/*
 * Builds and runs the timecode keypad: a qvkey field preset to "00:00:00:00", ten digit buttons,
 * one-frame step buttons, cursor buttons, Reset, and OK and Abort keys. ask shows the one shared
 * dialog modally. Key presses on the field and most buttons go through eventFilter, which turns
 * each into a one-character code for kdown, the same dispatcher the buttons use. The cursor moves
 * only over digit positions and skips the colons, and each digit overwrites the character under
 * it. OK, Return, Abort and Escape go to finish, which records kvalid before done lets exec in ask
 * return.
 */
#include "display/keybd.h"

#include "common/qvdraw.h"
#include "common/qvkey.h"
#include "common/qvsr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// The QPointer reads null once the keypad object is destroyed, so instance builds a new one.
QPointer<keybd>& slot() {
    static QPointer<keybd> open;
    return open;
}

// Also used by ask to centre the window: the top-left is the screen centre minus 91 by 128, half
// the size with integer division.
constexpr int windowwidth = 182;
constexpr int windowheight = 257;

// A textsize of 0 leaves the button's default font.
QPushButton* bevelbutton(QWidget* parent, const QString& caption, int left, int top, int width,
                         int height, int textsize = 0, bool bold = false) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(left, top, width, height);
    // The field keeps the focus: every key press of a showing goes to it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    if (textsize > 0)
        b->setFont(qvdraw::font(QStringLiteral("System"), textsize, bold));
    return b;
}

// Every key starts with no focus; CreateControls gives the field focus afterwards.
qvkey* placekey(QWidget* parent, int left, int top, int width, int height) {
    auto* k = new qvkey(parent);
    qvkey::placed(*k, 0);
    k->setGeometry(left, top, width, height);
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

} // namespace

keybd* keybd::instance() {
    if (slot().isNull())
        slot() = new keybd;
    return slot();
}

keybd* keybd::existing() {
    return slot();
}

// Without a start value, the field keeps whatever text the previous use left.
std::optional<QString> keybd::ask(const std::optional<QString>& start) {
    keybd* k = instance();
    // One showing at a time: the window cannot run a second modal loop inside its first.
    if (k->isVisible())
        return std::nullopt;
    if (start)
        k->poz->setcaption(*start);
    // Centred on the screen of the window the operator is working in.
    const QWidget* from = QApplication::activeWindow();
    QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (screen)
        k->move(screen->availableGeometry().center() - QPoint(windowwidth / 2, windowheight / 2));
    // Blocks until finish calls done; activating the window runs Event_Activate, which clears
    // kvalid and puts the cursor at 3.
    k->exec();
    if (!k->kvalid)
        return std::nullopt;
    return k->poz->caption;
}

keybd::keybd() : QDialog(nullptr) {
    Layout();
    CreateControls();
    // The keys' own opening runs first, then the dialog's Event_Open sets their colours, sizes and
    // captions on top.
    for (qvkey* k : {poz, kabort, kok})
        k->Event_Open();
    Event_Open();
}

void keybd::Layout() {
    setWindowTitle(QStringLiteral("Keyboard"));
    // A title bar, and no close box, resizing or minimising: a showing ends with OK or Abort.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(windowwidth, windowheight);
}

void keybd::CreateControls() {
    poz = placekey(this, 40, 10, 103, 28);
    // The field is the only control that can hold focus, and its filter sends every key typed into
    // the dialog to kdown.
    poz->setFocusPolicy(Qt::StrongFocus);
    poz->installEventFilter(this);

    // Positions of the digit buttons, indexed by digit: 0 at the bottom middle, 1 to 3 above it, 7
    // to 9 on the top row.
    static constexpr struct {
        int left, top;
    } digits[10] = {{67, 217}, {10, 176},  {67, 176}, {125, 176}, {10, 134},
                    {68, 134}, {125, 134}, {10, 92},  {67, 92},   {125, 92}};
    for (int i = 0; i < 10; ++i) {
        QPushButton* b =
            bevelbutton(this, QString::number(i), digits[i].left, digits[i].top, 45, 30);
        // Each lambda captures its own i, so each button writes its own digit.
        connect(b, &QPushButton::clicked, this, [this, i] { numk_Action(i); });
        b->installEventFilter(this);
        numk[static_cast<std::size_t>(i)] = b;
    }

    decpoz = bevelbutton(this, QStringLiteral("-"), 10, 50, 35, 30, 20, true);
    connect(decpoz, &QPushButton::clicked, this, &keybd::decpoz_Action);
    BevelButton4 = bevelbutton(this, QStringLiteral("Reset"), 54, 50, 75, 30);
    connect(BevelButton4, &QPushButton::clicked, this, &keybd::BevelButton4_Action);
    incpoz = bevelbutton(this, QStringLiteral("+"), 138, 50, 35, 30, 20, true);
    connect(incpoz, &QPushButton::clicked, this, &keybd::incpoz_Action);
    BevelButton6 = bevelbutton(this, QStringLiteral("<"), 10, 10, 25, 28, 20, true);
    connect(BevelButton6, &QPushButton::clicked, this, &keybd::BevelButton6_Action);
    BevelButton7 = bevelbutton(this, QStringLiteral(">"), 148, 10, 25, 28, 20, true);
    connect(BevelButton7, &QPushButton::clicked, this, &keybd::BevelButton7_Action);
    // BevelButton6, BevelButton7 and kok get no filter here.
    for (QWidget* w : {decpoz, BevelButton4, incpoz})
        w->installEventFilter(this);

    kabort = placekey(this, 10, 217, 45, 30);
    connect(kabort, &qvkey::action, this, &keybd::kabort_action);
    kabort->installEventFilter(this);
    kok = placekey(this, 125, 217, 45, 30);
    connect(kok, &qvkey::action, this, &keybd::kok_action);
}

void keybd::Event_Open() {
    for (int i = 0; i < 10; ++i)
        numk[static_cast<std::size_t>(i)]->setText(QString::number(i));
    poz->highlight = true;
    poz->offcolor = QColor(255, 255, 255);
    kabort->setcolor(QStringLiteral("red"));
    kabort->setlit(true);
    kok->setlit(true);
    kok->textsize = 12;
    kabort->textsize = 12;
    kabort->setcaption(QStringLiteral("Abort"));
    kok->setcaption(QStringLiteral("OK"));
    poz->setcaption(QStringLiteral("00:00:00:00"));
}

// Each activation clears kvalid, so a showing that does not end through finish(true) reads as
// aborted. It also puts the cursor at 3, the first digit of the second group.
void keybd::Event_Activate() {
    kvalid = false;
    cursor = 3;
    poz->setkursor(3);
    poz->setFocus(Qt::ActiveWindowFocusReason);
}

// Only window activation is intercepted; everything still goes on to QDialog.
bool keybd::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(e);
}

QString keybd::keytext(int key) {
    switch (key) {
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QString(QChar(u'0' + (key - Qt::Key_0)));
        return {};
    }
}

// Each handler returns false, so the key press still reaches the watched widget after kdown has
// acted on it.
bool keybd::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const QString key = keytext(static_cast<QKeyEvent*>(e)->key());
    if (watched == poz)
        return poz_KeyDown(key);
    if (watched == decpoz)
        return decpoz_KeyDown(key);
    if (watched == BevelButton4)
        return BevelButton4_KeyDown(key);
    if (watched == incpoz)
        return incpoz_KeyDown(key);
    if (watched == kabort)
        return kabort_KeyDown(key);
    for (QPushButton* b : numk)
        if (watched == b)
            return numk_KeyDown(key);
    return QDialog::eventFilter(watched, e);
}

void keybd::keyPressEvent(QKeyEvent* e) {
    // The keys reached kdown through the field already; the dialog's own Return and Escape
    // handling would end the showing a second time.
    e->ignore();
}

void keybd::closeEvent(QCloseEvent* e) {
    // Only "OK" and "Abort" end a showing; the window lives as long as the program.
    e->ignore();
}

bool keybd::poz_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

void keybd::numk_Action(int index) {
    addkey(QString(QChar(u'0' + index)));
}

bool keybd::numk_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

void keybd::decpoz_Action() {
    decpoz1();
}

bool keybd::decpoz_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

// Reset puts the cursor on the very first digit rather than the activation position 3.
void keybd::BevelButton4_Action() {
    cursor = 0;
    poz->setkursor(0);
    poz->setcaption(QStringLiteral("00:00:00:00"));
}

bool keybd::BevelButton4_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

void keybd::incpoz_Action() {
    incpoz1();
}

bool keybd::incpoz_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

void keybd::BevelButton6_Action() {
    deckursor();
}

void keybd::BevelButton7_Action() {
    inckursor();
}

bool keybd::kabort_KeyDown(const QString& key) {
    kdown(key);
    return false;
}

void keybd::kabort_action() {
    finish(false);
}

void keybd::kok_action() {
    finish(true);
}

// kvalid must be set before done, because ask reads it as soon as exec returns.
void keybd::finish(bool valid) {
    kvalid = valid;
    done(valid ? QDialog::Accepted : QDialog::Rejected);
}

// Only the first character counts. Code 3, the numeric keypad's Enter, matches no case and is not
// a digit, so it does nothing here.
void keybd::kdown(const QString& key) {
    if (key.isEmpty())
        return;
    const char16_t code = key.front().unicode();
    switch (code) {
    case 13:
        finish(true);
        break;
    case 27:
        finish(false);
        break;
    case 28:
        deckursor();
        break;
    case 29:
        inckursor();
        break;
    case 30:
        incpoz1();
        break;
    case 31:
        decpoz1();
        break;
    default:
        if (code >= u'0' && code <= u'9')
            addkey(key);
        break;
    }
}

// Example: caption "00:00:00:00" with cursor 3 and k "5" gives "00:50:00:00", then the cursor
// moves on to 4.
void keybd::addkey(const QString& k) {
    // The digit replaces the one character under the cursor; a text too short to have one there
    // is left as it is, and a longer one keeps its tail.
    QString t = poz->caption;
    if (!k.isEmpty() && cursor >= 0 && cursor < t.size()) {
        t[cursor] = k.front();
        poz->setcaption(t);
    }
    inckursor();
}

// From 4 the cursor goes to 5, a colon, and on to 6. From 10 it goes to 11 and is held at 10, so
// it never passes the last digit.
void keybd::inckursor() {
    ++cursor;
    if (cursor == 2 || cursor == 5 || cursor == 8)
        ++cursor;
    else if (cursor == 11)
        cursor = 10;
    poz->setkursor(cursor);
}

// From 6 the cursor goes to 5, a colon, and on to 4. From 0 it goes to -1 and is held at 0.
void keybd::deckursor() {
    --cursor;
    if (cursor == -1)
        cursor = 0;
    else if (cursor == 2 || cursor == 5 || cursor == 8)
        --cursor;
    poz->setkursor(cursor);
}

// Steps the whole text one frame forward at the rate tcstd selects; the cursor stays where it is.
void keybd::incpoz1() {
    poz->setcaption(qvsr::inctcstr(poz->caption, tcstd));
}

void keybd::decpoz1() {
    poz->setcaption(qvsr::dectcstr(poz->caption, tcstd));
}
