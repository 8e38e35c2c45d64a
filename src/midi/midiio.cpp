// The MIDI ports window: building, the keys and buttons, the logs and their file.
#include "midi/midiio.h"

#include "common/config.h"
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "midi/logview.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "midi/midithread.h"
#include "midi/mymacmidiport.h"
#include "midi/MyWindowsMidiInputMBS.h"
#include "midi/MyWindowsMidiOutputMBS.h"
#include "platform/midiservice.h"
#include "platform/toolkit.h"
#include "platform/winmidi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>

namespace {

QPointer<midiio>& slot() {
    static QPointer<midiio> open;
    return open;
}

QPushButton* pushbutton(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(left, top, width, 20);
    return b;
}

QGroupBox* groupbox(QWidget* parent, const QString& caption, int left, int top, int width,
                    int height, int textsize) {
    auto* g = new QGroupBox(caption, parent);
    g->setGeometry(left, top, width, height);
    if (textsize > 0) {
        QFont f = g->font();
        f.setPixelSize(textsize);
        g->setFont(f);
    }
    return g;
}

// A key as every window but the main window places it.
qvkey* openkey(QWidget* parent, int left, int top, int width) {
    auto* k = new qvkey(parent);
    qvkey::placed(*k, 14);
    k->setGeometry(left, top, width, 21);
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

} // namespace

midiio* midiio::instance() {
    if (slot().isNull()) {
        auto* w = new midiio;
        w->show();
    }
    return slot();
}

midiio* midiio::existing() {
    return slot();
}

midiio::midiio() : QWidget(nullptr, Qt::Window) {
    // Registered first: the open handler's messages reach this window, not a second one.
    slot() = this;
    Layout();
    CreateControls();
    AddMenuHandlers();
    minopen->Event_Open();
    moutopen->Event_Open();
    Event_Open();
}

midiio::~midiio() {
    // The polling thread reads winmidi: it ends before the members go.
    midithread1->stop();
    // The ports go before their client; our input port then receives nothing more.
    macinport.reset();
    macoutport.reset();
    macclient.reset();
}

void midiio::Layout() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select Midi Input and Output Ports"));
    // A document window with a minimise button, no close box and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(584, 440);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - 584) / 2, a.top() + (a.height() - 440) / 2);
    }
}

void midiio::CreateControls() {
    GroupBox1 = groupbox(this, QStringLiteral("Midi Input"), 5, 0, 231, 84, 12);
    midiin = new QComboBox(this);
    midiin->setObjectName(QStringLiteral("midiin"));
    midiin->setGeometry(20, 23, 207, 20);
    minopen = openkey(this, 20, 52, 80);
    StaticText1 = new QLabel(QStringLiteral("MTC"), this);
    StaticText1->setGeometry(129, 52, 30, 20);
    mtcstr = new QLabel(QStringLiteral(":00"), this);
    mtcstr->setGeometry(170, 52, 28, 20);
    {
        QPalette p = mtcstr->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        mtcstr->setPalette(p);
    }
    GroupBox2 = groupbox(this, QStringLiteral("Midi Output"), 248, 0, 231, 84, 12);
    moutopen = openkey(this, 263, 52, 65);
    midiout = new QComboBox(this);
    midiout->setObjectName(QStringLiteral("midiout"));
    midiout->setGeometry(263, 23, 210, 20);
    midithread1 = new midithread(this);
    khide = pushbutton(this, QStringLiteral("Hide"), 487, 410, 80);

    login = new midilog(this);
    logout = new midilog(this);
    eListin = new logview(*login, QStringLiteral("Input Events"), this);
    eListin->setGeometry(5, 90, 572, 152);
    eListout = new logview(*logout, QStringLiteral("Output Events"), this);
    eListout->setGeometry(5, 250, 572, 152);

    kclear = pushbutton(this, QStringLiteral("Clear"), 193, 410, 80);
    kinfo = pushbutton(this, QStringLiteral("Info"), 369, 410, 75);
    PushButton1 = pushbutton(this, QStringLiteral("Save to midiio.txt"), 5, 410, 161);
    krefresk = pushbutton(this, QStringLiteral("Refresh"), 487, 4, 87);
    GroupBox4 = groupbox(this, QStringLiteral("TC Source"), 487, 30, 87, 54, 0);
    tcsource = new QComboBox(this);
    tcsource->setGeometry(491, 55, 80, 20);
    tcsource->setEditable(true);
    tcsource->setCompleter(nullptr);
    tcsource->setInsertPolicy(QComboBox::NoInsert);
    tcsource->addItems({QStringLiteral("V-Pex"), QStringLiteral("RS-422"),
                        QStringLiteral("USB Midi"), QStringLiteral("Reader")});
    tcsource->setCurrentIndex(0);

    connect(minopen, &qvkey::action, this, &midiio::minopen_action);
    connect(moutopen, &qvkey::action, this, &midiio::moutopen_action);
    connect(khide, &QPushButton::clicked, this, &midiio::khide_Action);
    connect(kclear, &QPushButton::clicked, this, &midiio::kclear_Action);
    connect(kinfo, &QPushButton::clicked, this, &midiio::kinfo_Action);
    connect(PushButton1, &QPushButton::clicked, this, &midiio::PushButton1_Action);
    connect(krefresk, &QPushButton::clicked, this, &midiio::krefresk_Action);
    connect(tcsource, &QComboBox::currentIndexChanged, this, &midiio::tcsource_Change);
}

void midiio::AddMenuHandlers() {
    // The window has no menu of its own and no menu offers a manuals item; the handler stays
    // for a menu that would.
}

bool midiio::_HelpManuals_Action() {
    qvsr::openpdffile();
    return true;
}

void midiio::Event_Open() {
    Refreshmidi();
    minopen->setcaption(QStringLiteral("open"));
    moutopen->setcaption(QStringLiteral("open"));
    // Restoring the index raises the change handler; the output is not open yet, so nothing
    // reaches the device.
    tcsource->setCurrentIndex(config::getint(QStringLiteral("tcsource")));
    openmout(config::getstring(QStringLiteral("midiout")));
    openmin(config::getstring(QStringLiteral("midiin")));
}

void midiio::minopen_action() {
    if (minopen->lit) {
        // Nothing is saved: the next start reopens the input that was opened last.
        closemin();
        return;
    }
    if (midiin->currentIndex() < 0) {
        toolkit::messagebox(QStringLiteral("Please select an input device."));
        return;
    }
    const QString name = midiin->currentText();
    openmin(name);
    if (minopen->lit)
        config::putconfig(QStringLiteral("midiin"), name);
}

void midiio::moutopen_action() {
    if (moutopen->lit) {
        closemout();
        return;
    }
    if (midiout->currentIndex() < 0) {
        toolkit::messagebox(QStringLiteral("Please select an output device."));
        return;
    }
    const QString name = midiout->currentText();
    openmout(name);
    if (moutopen->lit)
        config::putconfig(QStringLiteral("midiout"), name);
}

void midiio::khide_Action() {
    hide();
}

void midiio::kclear_Action() {
    login->clear();
    logout->clear();
}

void midiio::kinfo_Action() {
    // Losses are counted by the device-style layer, whose object only its refresh makes.
    const std::uint64_t datalost = winmidi ? winmidi->DataLost() : 0;
    const std::uint64_t eventslost = winmidi ? winmidi->EventsLost() : 0;
    toolkit::messagebox(QString::number(datalost) + QStringLiteral(" data blocks lost and ") +
                        QString::number(eventslost) + QStringLiteral(" events lost."));
}

void midiio::PushButton1_Action() {
    const QString path = QDir(toolkit::appfolder()).filePath(QStringLiteral("midiio.txt"));
    QByteArray text;
    const auto put = [&text](const QString& line) {
        text += line.toUtf8();
        text += '\n';
    };
    put(QStringLiteral("***************** Midi In ***********************"));
    for (qsizetype r = 0; r < login->rows(); ++r)
        put(login->row(r));
    put(QStringLiteral("***************** Midi Out ***********************"));
    for (qsizetype r = 0; r < logout->rows(); ++r)
        put(logout->row(r));
    // A new file replaces the old one whole, or not at all.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        toolkit::messagebox(QStringLiteral("The file \"%1\" could not be written.")
                                .arg(QDir::toNativeSeparators(path)));
}

void midiio::krefresk_Action() {
    Refreshmidi();
}

void midiio::tcsource_Change() {
    const int index = tcsource->currentIndex();
    // Without a chosen row there is no source to name: the device is not told, nothing stored.
    if (index < 0)
        return;
    midisr::settcsource(static_cast<std::uint8_t>(index));
    if (index == 1) {
        midisr::setrs422con(0);
        midisr::setrs422dir(0);
    }
    config::putconfig(QStringLiteral("tcsource"), index);
}

void midiio::Event_Resized() {
    eListin->resize(width() - 12, eListin->height());
    eListout->resize(width() - 12, eListout->height());
}

void midiio::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (eListin != nullptr)
        Event_Resized();
}

void midiio::Event_Close() {}

void midiio::closeEvent(QCloseEvent* event) {
    Event_Close();
    // A polling thread left running would keep the process from ending.
    midithread1->stop();
    event->accept();
}

void midiio::inputline(const QString& line) {
    login->insertfirst(line);
}

void midiio::outputline(const QString& line) {
    logout->insertfirst(line);
}
