/*
 * Tests the text-display options window against the display window it controls and the settings
 * file it writes. Each test starts the program on a temporary folder, optionally seeding
 * parlent.ini. From there it works the window's bars, check boxes, buttons and font list, and
 * checks three things: the display's line and box, the grabbed pixels, and the value lines stored
 * in the file. Windows are closed between tests, and the menu item reopens the options window and
 * with it the display. Colour and font choices go through toolkit test seams instead of real
 * dialogs.
 */
#include "display/Options.h"

#include "common/config.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "cuelist/MenuBar1.h"
#include "display/display1.h"
#include "layouttable.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using settings = QList<std::pair<QString, QString>>;

// The program started on a settings file, with its display and options windows at hand.
class optionswindow : public ::testing::Test {
protected:
    // Closing every window after each test makes the next start build fresh windows.
    void TearDown() override { stop(); }

    void start(const settings& stored = {}) {
        // An empty list writes no file, so the program starts with nothing stored.
        if (!stored.isEmpty())
            writesettings(folder.file(QStringLiteral("parlent.ini")), stored);
        // Main::instance starts the program, which opens the options and display windows; both
        // pointers are then fetched from the running program.
        m = Main::instance();
        o = Options::existing();
        d = display1::existing();
    }
    static void stop() { closewindows(); }

    // The value line that follows the key's line in the settings file on disk; a null text
    // when the key is not there.
    QString stored(const QString& key) const {
        // The settings file alternates key lines and value lines, so the scan steps two lines at a
        // time and ignores a last line that has no value after it.
        const QList<QByteArray> lines =
            readfile(folder.file(QStringLiteral("parlent.ini"))).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            if (QString::fromUtf8(lines[i]) == key)
                return QString::fromUtf8(lines[i + 1]);
        }
        return {};
    }

    // Closes a window with its close box; the window is gone afterwards.
    static void closebox(QWidget* w) {
        // Posting deferred deletes right away destroys the closed window now, which is why
        // Options::existing can return nullptr straight afterwards.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void insertoptions() {
        // The menu item shows the options window, making a fresh one if the old one was destroyed.
        // The pointers are refetched because the previous windows may be gone.
        m->menubar->item(QStringLiteral("OptionsTextDisplay"))->trigger();
        o = Options::existing();
        d = display1::existing();
    }
    // Reads one pixel from a fresh grab of the whole display window.
    QColor pixel(int x, int y) const { return QColor(d->grab().toImage().pixel(x, y)); }

    tempappfolder folder;
    Main* m = nullptr;
    Options* o = nullptr;
    display1* d = nullptr;
};

// Colours are stored as decimal RGB integers. keycolor 0 picks the first key-colour button, black.
const settings everyoption{
    {QStringLiteral("text_top"), QStringLiteral("200")},
    {QStringLiteral("text_size"), QStringLiteral("24")},
    {QStringLiteral("text_bold"), QStringLiteral("true")},
    {QStringLiteral("text_italic"), QStringLiteral("true")},
    {QStringLiteral("text_bgnd"), QStringLiteral("true")},
    {QStringLiteral("text_font"), QStringLiteral("Liberation Sans")},
    {QStringLiteral("text_color"), QStringLiteral("65280")},    // green
    {QStringLiteral("bgnd_color"), QStringLiteral("16776960")}, // yellow
    {QStringLiteral("keycolor"), QStringLiteral("0")},
};

// What the stored options above make of the display, the position left out.
void expecteveryoption(const display1* d) {
    EXPECT_EQ(d->Line1->textsize, 24);
    // Line heights follow the size: 4 × 24 = 96 for the text line and 3 × 24 = 72 for the box,
    // just as size 10 gives 40 and 30 and size 20 gives 80 and 60.
    EXPECT_EQ(d->Line1->height(), 96);
    EXPECT_EQ(d->bgnd1->height(), 72);
    EXPECT_TRUE(d->Line1->bold);
    EXPECT_TRUE(d->Line1->italic);
    EXPECT_EQ(d->Line1->textfont, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(d->Line1->textcolor, QColor(0, 255, 0));
    EXPECT_EQ(d->bgnd1->fillcolor, QColor(255, 255, 0));
    EXPECT_EQ(d->backcolor(), QColor(0, 0, 0));
}

TEST_F(optionswindow, looksAsLaidOut) {
    toolkit::testseams().fontnames = [] {
        return QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    };
    start();
    ASSERT_NE(o, nullptr);
    // No size applied yet.
    EXPECT_EQ(o->windowTitle(), QStringLiteral("Untitled"));
    // With no stored size applied yet, the title is still the laid-out "Untitled" and the window
    // keeps its fixed 592 × 406.
    EXPECT_EQ(o->size(), QSize(592, 406));
    EXPECT_EQ(o->minimumSize(), o->maximumSize()) << "not resizable";
    // rb1 is indexed with size_t; this casts the test's int.
    const auto rb1 = [this](int i) -> const QWidget* {
        return o->rb1[static_cast<std::size_t>(i)];
    };
    // Places in the window's coordinates; every control but "Close" shows with the tab panel's
    // first page.
    const std::vector<controlrow> table{
        {"TabPanel1", o->TabPanel1, "QTabWidget", {8, 4, 584, 345}, "Tab 0|Tab 1", {}},
        {"StaticText1", o->StaticText1, "QLabel", {527, 48, 55, 20}, "Position", {}},
        {"text_top", o->text_top, "QScrollBar", {546, 70, 16, 221}, "", {}},
        {"GroupBox2", o->GroupBox2, "QGroupBox", {82, 70, 168, 221}, "Key Color", {}},
        {"rb1(0)", rb1(0), "QRadioButton", {101, 97, 100, 20}, "Black", {}},
        {"rb1(1)", rb1(1), "QRadioButton", {101, 129, 100, 20}, "Blue", {}},
        {"GroupBox1", o->GroupBox1, "QGroupBox", {373, 55, 150, 236}, "Appearance", {}},
        {"text_bgnd", o->text_bgnd, "QCheckBox", {378, 80, 100, 20}, "Background", {}},
        {"text_italic", o->text_italic, "QCheckBox", {378, 97, 58, 24}, "Italic", {}},
        {"text_bold", o->text_bold, "QCheckBox", {378, 122, 52, 20}, "Bold", {}},
        {"fgcolor", o->fgcolor, "QPushButton", {378, 159, 68, 22}, "FG Color", {}},
        {"bgcolor", o->bgcolor, "QPushButton", {448, 159, 68, 22}, "BG Color", {}},
        {"StaticText3", o->StaticText3, "QLabel", {419, 186, 55, 20}, "Font", {}},
        {"text_font", o->text_font, "QComboBox", {378, 207, 137, 20}, "Alpha|Beta", {}},
        {"StaticText2", o->StaticText2, "QLabel", {417, 231, 55, 20}, "Size", {}},
        {"text_size", o->text_size, "QScrollBar", {378, 253, 137, 22}, "", {}},
        {"BevelButton1", o->BevelButton1, "QPushButton", {458, 364, 60, 22}, "Close", {}},
    };
    // Each row gives name, widget, class, geometry in window coordinates, and the shown texts
    // joined by "|".
    expectlayout(o, table);
    EXPECT_EQ(o->TabPanel1->currentIndex(), 0);
    for (const QLabel* l : {o->StaticText1, o->StaticText2, o->StaticText3})
        EXPECT_TRUE(l->alignment() & Qt::AlignHCenter) << l->text().toStdString();
    EXPECT_TRUE(o->text_font->isEditable());
    // The font box is editable but has no completer, so typed names are not auto-completed from
    // the list.
    EXPECT_EQ(o->text_font->completer(), nullptr);

    // The bars, their directions and steps; the position bar's maximum follows the display.
    const struct {
        const char* name;
        const QScrollBar* bar;
        Qt::Orientation direction;
        int minimum;
        int page;
    } bars[] = {{"text_top", o->text_top, Qt::Vertical, 0, 20},
                {"text_size", o->text_size, Qt::Horizontal, 10, 1}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->orientation(), b.direction);
        EXPECT_EQ(b.bar->minimum(), b.minimum);
        EXPECT_EQ(b.bar->singleStep(), 1);
        EXPECT_EQ(b.bar->pageStep(), b.page);
        // With tracking off, the bars report a value only on release, never while dragging.
        EXPECT_FALSE(b.bar->hasTracking()) << "no live scrolling";
    }
    EXPECT_EQ(o->text_size->maximum(), 40);
}

TEST_F(optionswindow, sizeTwentyOnTheWindowedDisplay) {
    start();
    o->text_size->setValue(20);
    EXPECT_EQ(d->Line1->textsize, 20);
    EXPECT_EQ(d->Line1->height(), 80);
    EXPECT_EQ(d->bgnd1->height(), 60);
    EXPECT_EQ(o->text_top->maximum(), 340);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("20"));
    EXPECT_EQ(stored(QStringLiteral("text_size")), QStringLiteral("20"));
}

TEST_F(optionswindow, startUpAppliesEveryStoredOptionAndHidesTheWindow) {
    start(everyoption);
    ASSERT_NE(o, nullptr);
    // At start-up the stored options are applied while the window stays hidden.
    EXPECT_FALSE(o->isVisible());
    expecteveryoption(d);
    EXPECT_EQ(d->bgnd1->y(), 200);
    // The box top is at the stored position 200, and the text line starts 24 (the size) higher at
    // 176. Its bottom, 176 + 96 = 272, meets the box's bottom, 200 + 72.
    EXPECT_EQ(d->Line1->y(), 176);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("24"));
    EXPECT_EQ(o->text_top->value(), 200);
    EXPECT_EQ(o->text_top->maximum(), 400 - 72);
    EXPECT_TRUE(o->rb1[0]->isChecked());
    EXPECT_FALSE(o->rb1[1]->isChecked());
    EXPECT_EQ(o->text_font->currentText(), QStringLiteral("Liberation Sans"));
    // The settings file still holds the seeded 200, because moving the position on the windowed
    // display writes nothing.
    EXPECT_EQ(stored(QStringLiteral("text_top")), QStringLiteral("200"))
        << "a windowed position is not stored";

    // Black key colour, the yellow box under the text, the text green.
    EXPECT_EQ(pixel(5, 5), QColor(0, 0, 0));
    // y 236 lies inside the yellow box (200..271), and the key colour black shows at the corner.
    EXPECT_EQ(pixel(40, 236), QColor(255, 255, 0));
    const QImage shot = d->grab().toImage();
    int green = 0;
    // Counts green text pixels across the text line's 176..271 band.
    for (int y = 176; y < 272; ++y)
        for (int x = 30; x < 570; ++x)
            green += QColor(shot.pixel(x, y)) == QColor(0, 255, 0);
    EXPECT_GT(green, 50);
}

// Stored sizes at and beyond the bar's ends reach the display within its range, the minimum
// too, where Qt holds the bar before any size is set. An absent size leaves the laid-out look.
TEST_F(optionswindow, storedSizesAreKeptInTheBarsRange) {
    // "55" is above the bar's maximum of 40 and is held to 40, both on the display and in the
    // file. An absent size leaves textsize 0 and the laid-out heights of 61, with nothing stored.
    const struct {
        const char* value;
        int size;
        int textheight;
        int boxheight;
        const char* title;
    } cases[] = {{"10", 10, 40, 30, "10"},
                 {"40", 40, 160, 120, "40"},
                 {"55", 40, 160, 120, "40"},
                 {nullptr, 0, 61, 61, "Untitled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        settings s{{QStringLiteral("keycolor"), QStringLiteral("1")}};
        if (c.value)
            s << std::pair{QStringLiteral("text_size"), QString::fromLatin1(c.value)};
        start(s);
        EXPECT_EQ(d->Line1->textsize, c.size);
        EXPECT_EQ(d->Line1->height(), c.textheight);
        EXPECT_EQ(d->bgnd1->height(), c.boxheight);
        EXPECT_EQ(o->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(stored(QStringLiteral("text_size")),
                  c.size ? QString::number(c.size) : QString());

        // A fresh options window brings the size back to a fresh display.
        closebox(d);
        closebox(o);
        insertoptions();
        EXPECT_EQ(d->Line1->textsize, c.size);
        EXPECT_EQ(d->Line1->height(), c.textheight);
        EXPECT_EQ(o->windowTitle(), QString::fromLatin1(c.title));
        stop();
    }
}

TEST_F(optionswindow, aFreshWindowAppliesTheStoredOptionsAgain) {
    start(everyoption);
    // Both windows closed with their close boxes: the display comes back with its layout's look.
    closebox(d);
    closebox(o);
    ASSERT_EQ(Options::existing(), nullptr);
    insertoptions();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    expecteveryoption(d);
    EXPECT_EQ(d->Line1->text(), QStringLiteral("Test Ll\r\nygq")) << "the display's own test text";
    // Only start-up sets the position bar from the settings.
    EXPECT_EQ(o->text_top->value(), 0);
    EXPECT_EQ(d->bgnd1->y(), 301);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("24"));
    EXPECT_TRUE(o->text_bold->isChecked());
    EXPECT_TRUE(o->text_italic->isChecked());
    EXPECT_TRUE(o->text_bgnd->isChecked());
    EXPECT_TRUE(o->rb1[0]->isChecked());
}

TEST_F(optionswindow, aFreshWindowGivesTheBoxItsColourWithBackgroundOff) {
    start({{QStringLiteral("text_bgnd"), QStringLiteral("false")},
           {QStringLiteral("bgnd_color"), QStringLiteral("16711680")}});
    closebox(o);
    // The box's colour is scrambled while "Background" is off; reopening repaints it in the stored
    // red, 16711680.
    d->bgnd1->fillcolor = QColor(1, 2, 3);
    insertoptions();
    EXPECT_FALSE(o->text_bgnd->isChecked());
    EXPECT_EQ(d->bgnd1->fillcolor, QColor(255, 0, 0));
}

TEST_F(optionswindow, closeThenInsertOptionsShowsTheSameWindowUnchanged) {
    start(everyoption);
    insertoptions();
    Options* first = o;
    // These edits go to the window's controls. The window's own state is then compared after it is
    // hidden and shown again.
    o->text_size->setValue(30);
    o->text_bold->click();
    o->text_font->setEditText(QStringLiteral("DejaVu Serif"));
    const QFont font = d->Line1->font();
    const QColor back = d->backcolor();
    const QRect box = d->bgnd1->geometry();
    QTest::mouseClick(o->BevelButton1, Qt::LeftButton);
    EXPECT_FALSE(o->isVisible());
    // Close only hides, so the same object survives and the next menu trigger reshows it.
    ASSERT_EQ(Options::existing(), first) << "Close hides; it does not end the window";

    insertoptions();
    EXPECT_EQ(o, first);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->text_size->value(), 30);
    EXPECT_FALSE(o->text_bold->isChecked());
    EXPECT_EQ(o->text_font->currentText(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(o->windowTitle(), QStringLiteral("30"));
    // Reshowing reapplies nothing: the display's font, key colour and box geometry match what they
    // were before Close.
    EXPECT_EQ(d->Line1->font(), font);
    EXPECT_EQ(d->backcolor(), back);
    EXPECT_EQ(d->bgnd1->geometry(), box);
}

TEST_F(optionswindow, boldAndItalicFollowTheirBoxes) {
    start();
    const struct {
        // Member pointers let one loop drive both check boxes and their matching display flags.
        QCheckBox* Options::*box;
        bool statictext::*style;
        const char* key;
    } cases[] = {{&Options::text_bold, &statictext::bold, "text_bold"},
                 {&Options::text_italic, &statictext::italic, "text_italic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (const bool on : {true, false}) {
            (o->*c.box)->click();
            EXPECT_EQ(d->Line1->*c.style, on);
            EXPECT_EQ(stored(QString::fromLatin1(c.key)),
                      on ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    // The toggles above end with both off; one more click each must reach the actual QFont, not
    // just the flags.
    EXPECT_FALSE(d->Line1->font().bold());
    o->text_bold->click();
    o->text_italic->click();
    EXPECT_TRUE(d->Line1->font().bold());
    EXPECT_TRUE(d->Line1->font().italic());
}

// The box's colour against the key colour: with "Background" off the box is painted in the
// key colour of that moment and keeps it when the key colour changes.
TEST_F(optionswindow, backgroundOffPaintsTheBoxInTheKeyColour) {
    // keycolor 1 is blue. The default box spans y 301..361, so y 330 reads the box's colour.
    start({{QStringLiteral("keycolor"), QStringLiteral("1")},
           {QStringLiteral("text_bgnd"), QStringLiteral("true")},
           {QStringLiteral("bgnd_color"), QStringLiteral("16711680")}});
    EXPECT_EQ(pixel(40, 330), QColor(255, 0, 0));
    o->text_bgnd->click();
    EXPECT_EQ(stored(QStringLiteral("text_bgnd")), QStringLiteral("false"));
    // With "Background" off, the box takes the key colour of that moment, blue, and "false" is
    // stored.
    EXPECT_EQ(pixel(40, 330), QColor(0, 0, 255));

    o->rb1[0]->click();
    EXPECT_EQ(stored(QStringLiteral("keycolor")), QStringLiteral("0"));
    EXPECT_EQ(pixel(5, 5), QColor(0, 0, 0));
    // Switching the key to black repaints the background but leaves the box the blue it was given.
    EXPECT_EQ(pixel(40, 330), QColor(0, 0, 255)) << "a blue box on black";

    o->text_bgnd->click();
    // Turning "Background" back on restores the stored red, not the box's last colour.
    EXPECT_EQ(pixel(40, 330), QColor(255, 0, 0)) << "on again: the stored box colour";
}

TEST_F(optionswindow, coloursThroughThePicker) {
    start({{QStringLiteral("bgnd_color"), QStringLiteral("16711680")}});
    struct ask {
        QColor given;
        QString prompt;
    };
    QList<ask> asked;
    std::optional<QColor> answer;
    // The seam replaces the colour dialog: it records what is offered. An empty answer stands for
    // Cancel (returns false); a set answer writes the colour back and returns true.
    toolkit::testseams().pickcolor = [&](QColor& c, const QString& prompt) {
        asked << ask{c, prompt};
        if (answer)
            c = *answer;
        return answer.has_value();
    };
    // The whole file is kept so the cancelled picks can be shown to leave it byte for byte
    // unchanged.
    const QByteArray before = readfile(folder.file(QStringLiteral("parlent.ini")));

    // Cancelled: nothing changes and nothing is stored.
    d->Line1->textcolor = QColor(10, 20, 30);
    QTest::mouseClick(o->fgcolor, Qt::LeftButton);
    QTest::mouseClick(o->bgcolor, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].given, QColor(10, 20, 30));
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Select Text Color"));
    // The box is showing the key colour with "Background" off, yet the picker is offered the
    // stored red.
    EXPECT_EQ(asked[1].given, QColor(255, 0, 0)) << "the stored box colour, not the box's own";
    EXPECT_EQ(asked[1].prompt, QStringLiteral("Select Background Color"));
    EXPECT_EQ(d->Line1->textcolor, QColor(10, 20, 30));
    EXPECT_EQ(readfile(folder.file(QStringLiteral("parlent.ini"))), before);

    // Confirmed: the text colour, and the box colour even with "Background" off.
    ASSERT_FALSE(o->text_bgnd->isChecked());
    answer = QColor(0, 128, 255);
    QTest::mouseClick(o->fgcolor, Qt::LeftButton);
    EXPECT_EQ(d->Line1->textcolor, QColor(0, 128, 255));
    // The chosen colour is stored as its RGB value in decimal: 0x0080ff is 33023.
    EXPECT_EQ(stored(QStringLiteral("text_color")), QString::number(0x0080ff));
    answer = QColor(0, 255, 0);
    QTest::mouseClick(o->bgcolor, Qt::LeftButton);
    // The new box colour is applied and stored without switching "Background" on, and the box
    // turns green at y 330 straight away.
    EXPECT_EQ(d->bgnd1->fillcolor, QColor(0, 255, 0));
    EXPECT_FALSE(o->text_bgnd->isChecked());
    EXPECT_EQ(stored(QStringLiteral("bgnd_color")), QString::number(0x00ff00));
    EXPECT_EQ(pixel(40, 330), QColor(0, 255, 0));
}

// Only 0 and 1 name a key-colour button; anything else leaves the layout's blue.
TEST_F(optionswindow, keyColourButtons) {
    const struct {
        const char* value;
        int on;
    } cases[] = {{"0", 0}, {"1", 1}, {nullptr, 1}, {"7", 1}, {"-3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        settings s{{QStringLiteral("text_size"), QStringLiteral("20")}};
        if (c.value)
            s << std::pair{QStringLiteral("keycolor"), QString::fromLatin1(c.value)};
        start(s);
        EXPECT_TRUE(o->rb1[static_cast<std::size_t>(c.on)]->isChecked());
        EXPECT_FALSE(o->rb1[static_cast<std::size_t>(1 - c.on)]->isChecked());
        EXPECT_EQ(d->backcolor(), c.on == 0 ? QColor(0, 0, 0) : QColor(0, 0, 255));
        EXPECT_EQ(stored(QStringLiteral("keycolor")),
                  c.value ? QString::fromLatin1(c.value) : QString());
        stop();
    }

    start();
    // Each click applies the key colour and stores 0 or 1.
    o->rb1[0]->click();
    EXPECT_EQ(d->backcolor(), QColor(0, 0, 0));
    EXPECT_EQ(stored(QStringLiteral("keycolor")), QStringLiteral("0"));
    o->rb1[1]->click();
    EXPECT_FALSE(o->rb1[0]->isChecked());
    EXPECT_EQ(d->backcolor(), QColor(0, 0, 255));
    EXPECT_EQ(stored(QStringLiteral("keycolor")), QStringLiteral("1"));
}

TEST_F(optionswindow, fontList) {
    toolkit::testseams().fontnames = [] {
        // Two names differ only in letter case, to show which row a case-blind match picks.
        return QStringList{QStringLiteral("Alpha"), QStringLiteral("liberation sans"),
                           QStringLiteral("Beta"), QStringLiteral("Liberation Sans")};
    };
    start();
    // At start-up the list is compared with the laid-out "System": no row is chosen, and filling
    // the list chose no font.
    EXPECT_EQ(o->text_font->count(), 4);
    // At start-up the list is filled but no row is current, and no font is stored.
    EXPECT_EQ(o->text_font->currentIndex(), -1);
    EXPECT_EQ(o->text_font->currentText(), QString());
    EXPECT_EQ(stored(QStringLiteral("text_font")), QString());

    // A fresh window chooses the display's present font, the later of two rows that differ only
    // in letter case.
    d->Line1->textfont = QStringLiteral("LIBERATION SANS");
    closebox(o);
    insertoptions();
    EXPECT_EQ(o->text_font->count(), 4);
    EXPECT_EQ(o->text_font->currentIndex(), 3);
    EXPECT_EQ(stored(QStringLiteral("text_font")), QStringLiteral("Liberation Sans"));
    // The display's font name is rewritten to the chosen row's spelling.
    EXPECT_EQ(d->Line1->textfont, QStringLiteral("Liberation Sans"));

    // A chosen row, then a typed name: each reaches the display and the settings; typing adds
    // no row.
    o->text_font->setCurrentIndex(0);
    EXPECT_EQ(d->Line1->textfont, QStringLiteral("Alpha"));
    EXPECT_EQ(stored(QStringLiteral("text_font")), QStringLiteral("Alpha"));
    // end(false) moves the cursor to the end without selecting, so the typed "X" is appended to
    // "Alpha" and not typed over it.
    o->text_font->lineEdit()->end(false);
    QTest::keyClicks(o->text_font->lineEdit(), QStringLiteral("X"));
    QTest::keyClick(o->text_font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d->Line1->textfont, QStringLiteral("AlphaX"));
    EXPECT_EQ(stored(QStringLiteral("text_font")), QStringLiteral("AlphaX"));
    // Return applies the typed name to the display and the settings, but the list still holds its
    // 4 rows.
    EXPECT_EQ(o->text_font->count(), 4);
}

TEST_F(optionswindow, insertOptionsShowsTheWindow) {
    start();
    EXPECT_FALSE(o->isVisible());
    insertoptions();
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->size(), QSize(592, 406));
    EXPECT_EQ(o->minimumSize(), o->maximumSize()) << "not resizable";
    // The first page's controls show with their page only.
    o->TabPanel1->setCurrentIndex(1);
    EXPECT_FALSE(o->text_size->isVisible());
    o->TabPanel1->setCurrentIndex(0);
    EXPECT_TRUE(o->text_size->isVisible());
    EXPECT_TRUE(o->BevelButton1->isVisible());
}

} // namespace
