// The text display options window: building, the control handlers, and the stored settings
// applied when it opens and at start-up.
#include "display/Options.h"

#include "common/config.h"
#include "common/pixels.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "display/display1.h"
#include "platform/toolkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cstdint>
#include <limits>

namespace {

QPointer<Options>& slot() {
    static QPointer<Options> open;
    return open;
}

QLabel* centredlabel(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, 55, 20);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QCheckBox* checkbox(QWidget* parent, const QString& caption, int left, int top, int width,
                    int height) {
    auto* c = new QCheckBox(caption, parent);
    c->setGeometry(left, top, width, height);
    return c;
}

QPushButton* bevelbutton(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(left, top, width, 22);
    return b;
}

QScrollBar* scrollbar(QWidget* parent, Qt::Orientation o, int min, int max, int page) {
    auto* s = new QScrollBar(o, parent);
    s->setRange(min, max);
    s->setSingleStep(1);
    s->setPageStep(page);
    // The value goes out when the operator lets go of the thumb, not while dragging.
    s->setTracking(false);
    return s;
}

} // namespace

Options* Options::instance() {
    if (slot().isNull()) {
        auto* w = new Options;
        w->show();
    }
    return slot();
}

Options* Options::existing() {
    return slot();
}

Options::Options() : QWidget(nullptr, Qt::Window) {
    // Registered first: whatever the open handler reaches finds this window, not a second one.
    slot() = this;
    Layout();
    CreateControls();
    Event_Open();
}

void Options::Layout() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    // A document window with a close box and a minimise button; no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(592, 406);
}

void Options::CreateControls() {
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(8, 4, 584, 345);
    TabPanel1->addTab(new QWidget, QStringLiteral("Tab 0"));
    TabPanel1->addTab(new QWidget, QStringLiteral("Tab 1"));
    TabPanel1->setCurrentIndex(0);

    // The first page's controls lie on the window above the panel, so that their places are
    // the window's own coordinates whatever the style makes of the tab bar; they show with
    // their page.
    StaticText1 = centredlabel(this, QStringLiteral("Position"), 527, 48);
    text_top = scrollbar(this, Qt::Vertical, 0, 400, 20);
    text_top->setGeometry(546, 70, 16, 221);
    text_top->setValue(0);

    GroupBox2 = new QGroupBox(QStringLiteral("Key Color"), this);
    GroupBox2->setGeometry(82, 70, 168, 221);
    rb1group_ = new QButtonGroup(this);
    const std::array<QString, 2> keynames{QStringLiteral("Black"), QStringLiteral("Blue")};
    for (int i = 0; i < 2; ++i) {
        auto* rb = new QRadioButton(keynames[static_cast<std::size_t>(i)], this);
        rb->setGeometry(101, i == 0 ? 97 : 129, 100, 20);
        rb1group_->addButton(rb, i);
        rb1[static_cast<std::size_t>(i)] = rb;
    }
    rb1[1]->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Appearance"), this);
    GroupBox1->setGeometry(373, 55, 150, 236);
    text_bgnd = checkbox(this, QStringLiteral("Background"), 378, 80, 100, 20);
    text_italic = checkbox(this, QStringLiteral("Italic"), 378, 97, 58, 24);
    text_bold = checkbox(this, QStringLiteral("Bold"), 378, 122, 52, 20);
    fgcolor = bevelbutton(this, QStringLiteral("FG Color"), 378, 159, 68);
    bgcolor = bevelbutton(this, QStringLiteral("BG Color"), 448, 159, 68);
    StaticText3 = centredlabel(this, QStringLiteral("Font"), 419, 186);
    text_font = new QComboBox(this);
    text_font->setEditable(true);
    text_font->setGeometry(378, 207, 137, 20);
    text_font->setCompleter(nullptr);
    // A stored name goes through the edit text and is stored again from it: the line edit's
    // usual cut at 32767 characters would shorten a longer one in the settings file.
    text_font->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Typing a name chooses a font; it does not add a row to the installed fonts.
    text_font->setInsertPolicy(QComboBox::NoInsert);
    StaticText2 = centredlabel(this, QStringLiteral("Size"), 417, 231);
    // Laid out at 0, below the range: Qt holds it at the minimum (see settextsize).
    text_size = scrollbar(this, Qt::Horizontal, 10, 40, 1);
    text_size->setGeometry(378, 253, 137, 22);

    BevelButton1 = bevelbutton(this, QStringLiteral("Close"), 458, 364, 60);

    firstpage_ = {StaticText1, text_top,    GroupBox2,   rb1[0],      rb1[1],
                  GroupBox1,   text_bgnd,   text_italic, text_bold,   fgcolor,
                  bgcolor,     StaticText3, text_font,   StaticText2, text_size};
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int page) {
        for (QWidget* w : firstpage_)
            w->setVisible(page == 0);
    });

    connect(text_top, &QScrollBar::valueChanged, this, &Options::text_top_ValueChanged);
    connect(text_bold, &QCheckBox::toggled, this, &Options::text_bold_Action);
    connect(fgcolor, &QPushButton::clicked, this, &Options::fgcolor_Action);
    connect(text_italic, &QCheckBox::toggled, this, &Options::text_italic_Action);
    connect(text_bgnd, &QCheckBox::toggled, this, &Options::text_bgnd_Action);
    connect(text_font, &QComboBox::currentTextChanged, this, &Options::text_font_Change);
    connect(bgcolor, &QPushButton::clicked, this, &Options::bgcolor_Action);
    connect(text_size, &QScrollBar::valueChanged, this, &Options::text_size_ValueChanged);
    for (int i = 0; i < 2; ++i) {
        connect(rb1[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                rb1_Action(i);
        });
    }
    connect(BevelButton1, &QPushButton::clicked, this, &Options::BevelButton1_Action);
}

void Options::text_top_ValueChanged() {
    display1::instance()->settexttop(text_top->value());
}

void Options::text_size_ValueChanged() {
    const int v = text_size->value();
    sizeapplied_ = true;
    display1* d = display1::instance();
    d->Line1->textsize = v;
    d->Line1->refresh();
    config::putconfig(QStringLiteral("text_size"), v);
    setWindowTitle(QString::number(v));
    d->Line1->resize(d->Line1->width(), pixels::size(std::int64_t{v} * 8 / 2));
    d->bgnd1->resize(d->bgnd1->width(), pixels::size(std::int64_t{v} * 6 / 2));
    text_top->setMaximum(d->height() - d->bgnd1->height());
}

void Options::text_bold_Action() {
    statictext* line = display1::instance()->Line1;
    line->bold = text_bold->isChecked();
    line->refresh();
    config::putbool(QStringLiteral("text_bold"), text_bold->isChecked());
}

void Options::text_italic_Action() {
    statictext* line = display1::instance()->Line1;
    line->italic = text_italic->isChecked();
    line->refresh();
    config::putbool(QStringLiteral("text_italic"), text_italic->isChecked());
}

void Options::text_bgnd_Action() {
    config::putbool(QStringLiteral("text_bgnd"), text_bgnd->isChecked());
    display1* d = display1::instance();
    // Off, the box takes the key colour and no longer stands out from the background.
    d->bgnd1->fillcolor =
        text_bgnd->isChecked() ? config::getcolor(QStringLiteral("bgnd_color")) : d->backcolor();
    d->bgnd1->update();
}

void Options::text_font_Change() {
    statictext* line = display1::instance()->Line1;
    line->textfont = text_font->currentText();
    line->refresh();
    config::putconfig(QStringLiteral("text_font"), text_font->currentText());
}

void Options::fgcolor_Action() {
    statictext* line = display1::instance()->Line1;
    QColor c = line->textcolor;
    if (!toolkit::pickcolor(c, QStringLiteral("Select Text Color")))
        return;
    line->textcolor = c;
    line->refresh();
    config::putconfig(QStringLiteral("text_color"), c);
}

void Options::bgcolor_Action() {
    QColor c = config::getcolor(QStringLiteral("bgnd_color"));
    if (!toolkit::pickcolor(c, QStringLiteral("Select Background Color")))
        return;
    // Shown at once, even with "Background" off: the operator sees the colour just chosen.
    roundrect* box = display1::instance()->bgnd1;
    box->fillcolor = c;
    box->update();
    config::putconfig(QStringLiteral("bgnd_color"), c);
}

void Options::rb1_Action(int index) {
    // The box keeps its colour: one painted in the old key colour now stands out.
    display1::instance()->setbackcolor(index == 0 ? QColor(0, 0, 0) : QColor(0, 0, 255));
    config::putconfig(QStringLiteral("keycolor"), index);
}

void Options::BevelButton1_Action() {
    hide();
}

void Options::settextsize() {
    const std::int32_t v = config::getint(QStringLiteral("text_size"));
    const bool stored = config::found();
    text_size->setValue(v);
    // Qt holds the bar at its minimum where it is laid out below its range: a stored minimum
    // would then change nothing, and the chosen size would never reach the display.
    if (stored && !sizeapplied_)
        text_size_ValueChanged();
}

void Options::Event_Open() {
    display1* d = display1::instance();

    // The installed fonts; the row of the display's present font is chosen, the last one when
    // the name comes twice in different letter case.
    const QStringList fonts = toolkit::fontnames();
    int chosen = -1;
    {
        // Filling the list must not choose a font: an editable list takes its first row.
        const QSignalBlocker quiet(text_font);
        for (int i = 0; i < fonts.size(); ++i) {
            text_font->addItem(fonts[i]);
            if (fonts[i].compare(d->Line1->textfont, Qt::CaseInsensitive) == 0)
                chosen = i;
        }
        text_font->setCurrentIndex(-1);
        text_font->setEditText(QString());
    }
    if (chosen >= 0)
        text_font->setCurrentIndex(chosen);

    text_top->setMaximum(d->height() - d->Line1->height());

    text_bold->setChecked(config::getbool(QStringLiteral("text_bold")));
    text_italic->setChecked(config::getbool(QStringLiteral("text_italic")));
    text_bgnd->setChecked(config::getbool(QStringLiteral("text_bgnd")));
    settextsize();

    d->Line1->textfont = config::getstring(QStringLiteral("text_font"));
    d->Line1->textcolor = config::getcolor(QStringLiteral("text_color"));
    d->Line1->refresh();
    d->bgnd1->fillcolor = config::getcolor(QStringLiteral("bgnd_color"));
    d->bgnd1->update();

    // Only 0 and 1 name a button; any other stored value leaves the key colour as it is.
    const std::int32_t key = config::getint(QStringLiteral("keycolor"));
    if (key == 0 || key == 1)
        rb1[static_cast<std::size_t>(key)]->setChecked(true);
}

void Options::readconfig() {
    text_top->setValue(config::getint(QStringLiteral("text_top")));
    settextsize();
    text_bold->setChecked(config::getbool(QStringLiteral("text_bold")));
    text_italic->setChecked(config::getbool(QStringLiteral("text_italic")));
    text_font->setEditText(config::getstring(QStringLiteral("text_font")));
    statictext* line = display1::instance()->Line1;
    line->textcolor = config::getcolor(QStringLiteral("text_color"));
    line->refresh();
}
