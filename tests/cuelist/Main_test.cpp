#include "cuelist/Main.h"

#include "common/config.h"
#include "common/qvkey.h"
#include "common/qvsr.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/MenuBar1.h"
#include "cuelist/qvcue.h"
#include "display/display1.h"
#include "display/Options.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fresh main window (with the program's start-up) in a temporary program folder.
class mainwindow : public ::testing::Test {
protected:
    void SetUp() override { m = Main::instance(); }
    void TearDown() override { closewindows(); }

    // Puts a list in place as an SRT import leaves it.
    void setlist(const QList<cuedata>& list) {
        m->listtype = 1;
        m->qarray = list;
        m->currentq = 0;
        m->qsel = -1;
        m->ScrollBar1->setValue(0);
        m->loadlist(0);
        m->setscrollmax(static_cast<std::int32_t>(list.size()) - 13);
    }

    static cuedata cue(std::int32_t in, std::int32_t out, const QString& line1,
                       const QString& line2 = QString()) {
        return timedcue(in, out, line1, line2);
    }

    // n cues of 40 frames with 10-frame gaps, texts "cue <i>".
    static QList<cuedata> steadylist(int n) {
        QList<cuedata> list;
        for (int i = 0; i < n; ++i)
            list << cue(i * 50 + 10, i * 50 + 50, QStringLiteral("cue %1").arg(i));
        return list;
    }

    QString shown() const { return display1::instance()->Line1->text(); }
    int litrow() const {
        int lit = -1;
        for (int i = 0; i < 14; ++i) {
            if (m->qvcue1[static_cast<std::size_t>(i)]->lit) {
                EXPECT_EQ(lit, -1) << "two rows lit";
                lit = i;
            }
        }
        return lit;
    }

    tempappfolder folder;
    Main* m = nullptr;
};

// Whatever reaches Main while the start-up runs (here: the moment the display window shows)
// gets the window under construction, never a second main window.
TEST(mainaccessor, returnsTheWindowUnderConstruction) {
    tempappfolder folder;
    struct watcher : QObject {
        QList<Main*> seen;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && qobject_cast<display1*>(o))
                seen << Main::instance();
            return false;
        }
    } w;
    qApp->installEventFilter(&w);
    Main* m = Main::instance();
    qApp->removeEventFilter(&w);
    ASSERT_FALSE(w.seen.isEmpty());
    for (Main* s : w.seen)
        EXPECT_EQ(s, m);
    int mains = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        mains += qobject_cast<Main*>(t) != nullptr;
    EXPECT_EQ(mains, 1);
    closewindows();
}

TEST_F(mainwindow, startUpGeometry) {
    EXPECT_EQ(m->windowTitle(), QStringLiteral("1"));
    EXPECT_EQ(m->area->size(), QSize(800, 588));
    EXPECT_EQ(m->headings->geometry(), QRect(4, 81, 776, 24));
    EXPECT_FALSE(m->headings->iscue);
    EXPECT_EQ(m->headings->offcolor, QColor(0, 128, 128));
    EXPECT_EQ(m->ScrollBar1->geometry(), QRect(784, 85, 16, 487));
    EXPECT_EQ(m->ScrollBar1->pageStep(), 13);
    EXPECT_EQ(m->qvcuepanel->width(), 638);
    for (int i = 0; i < 14; ++i) {
        const qvcue* row = m->qvcue1[static_cast<std::size_t>(i)];
        EXPECT_EQ(row->x(), 4) << i;
        EXPECT_EQ(row->y(), 105 + 34 * i) << i;
        EXPECT_EQ(row->width(), 776) << i;
        EXPECT_EQ(row->kt, 4);
        EXPECT_EQ(row->kh, 16);
        EXPECT_TRUE(row->qtext.isEmpty());
    }
    const struct {
        qvkey* key;
        const char* caption;
        bool lit;
        int textsize;
    } keys[] = {
        {m->tcin, "00:00:00:00", true, 12}, {m->tcout, "00:00:00:00", true, 12},
        {m->Mpoz, "00:00:00:00", true, 16}, {m->tcoffset, "00:00:00:00", false, 12},
        {m->kedit, "Edit", false, 12},      {m->ktest, "Test", false, 14},
        {m->kscreen, "Screen", false, 14},  {m->kcmd[0], "[]", false, 12},
        {m->kcmd[1], ">", false, 12},       {m->klocate, "Locate", false, 12},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(k.key->caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(k.key->lit, k.lit) << k.caption;
        EXPECT_EQ(k.key->textsize, k.textsize) << k.caption;
        EXPECT_EQ(k.key->litcolor, QColor(128, 255, 128)) << k.caption;
    }
}

// Every timecode key's caption fits inside its key, with fill between the text and the outline
// on every side: read from the drawn picture, so it holds for the font the program really uses.
TEST_F(mainwindow, timecodeCaptionsFitTheirKeys) {
    const auto dark = [](const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.alpha() > 128 && c.red() + c.green() + c.blue() < 300;
    };
    for (qvkey* k : {m->tcin, m->tcout, m->tcoffset, m->Mpoz}) {
        for (const bool lit : {false, true}) {
            k->setlit(lit);
            k->setcaption(QString());
            const QImage bare = k->picture();
            k->setcaption(QStringLiteral("88:88:88:88"));
            const QImage img = k->picture();
            int ink = 0;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    if (!dark(img, x, y) || dark(bare, x, y))
                        continue;
                    // Caption ink: its neighbours in the bare key are fill, not the outline or
                    // the outside.
                    ++ink;
                    bool inside = x > 0 && y > 0 && x + 1 < img.width() && y + 1 < img.height();
                    for (const QPoint d :
                         {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                        inside = inside && !dark(bare, x + d.x(), y + d.y()) &&
                                 bare.pixelColor(x + d.x(), y + d.y()).alpha() > 128;
                    EXPECT_TRUE(inside) << k->width() << "x" << k->height() << " lit " << lit
                                        << ": caption reaches the outline at " << x << "," << y;
                }
            }
            EXPECT_GT(ink, 50) << "no caption drawn";
        }
    }
}

TEST_F(mainwindow, firstStartStoresTheMissingEncoding) {
    const QList<QByteArray> lines =
        readfile(folder.file(QStringLiteral("parlent.ini"))).split('\n');
    ASSERT_EQ(lines.size(), 257); // 256 lines, each ended by LF
    EXPECT_EQ(lines[0], "kencoding");
    EXPECT_EQ(lines[1], "-1");
    for (int j = 0; j < 4; ++j)
        EXPECT_FALSE(m->menubar->item(QStringLiteral("mencoding"), j)->isChecked());
    EXPECT_EQ(display1::instance()->Line1->text(), QStringLiteral("Test Ll\r\nygq"));
}

TEST_F(mainwindow, resizingLaysOutAgain) {
    setlist(steadylist(30));
    m->ScrollBar1->setValue(7);
    m->resize(1000, m->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->area->size(), QSize(1000, 688));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("7"));
    EXPECT_EQ(m->ScrollBar1->geometry(), QRect(984, 85, 16, 587));
    EXPECT_EQ(m->qvcuepanel->width(), 1000 - 158 - 4);
    EXPECT_EQ(m->qvcue1[0]->width(), 976);
    EXPECT_EQ(m->qvcue1[0]->qnum, m->qarray[7].qnum);
    // Rows stack by their drawn height of 40 once a list is loaded.
    EXPECT_EQ(m->qvcue1[12]->y(), 585);
    EXPECT_EQ(m->qvcue1[13]->y(), 625);
    // A window too narrow for the panel gives it no width rather than a negative one.
    m->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->qvcuepanel->width(), 0);
}

// Two cues with a gap, the display showing some other text: where each position leaves the
// display, the lit cue and the search cursor.
TEST_F(mainwindow, positionFollowingTable) {
    setlist({cue(25, 75, QStringLiteral("first")), cue(125, 175, QStringLiteral("second"))});
    display1::instance()->Line1->setText(QStringLiteral("other"));
    const struct {
        std::int32_t position;
        const char* display;
        std::int32_t qsel;
    } steps[] = {
        {25, "", 0},  {26, "first\r\n", 0},   {75, "first\r\n", 0}, {76, "", 1},
        {125, "", 1}, {126, "second\r\n", 1}, {176, "", 1},
    };
    for (const auto& s : steps) {
        m->updpoz(qvsr::frms2str(s.position));
        EXPECT_EQ(m->Mpoz->caption, qvsr::frms2str(s.position));
        EXPECT_EQ(m->pozfrms, s.position);
        EXPECT_EQ(shown(), QString::fromLatin1(s.display)) << s.position;
        EXPECT_EQ(m->qsel, s.qsel) << s.position;
        EXPECT_EQ(litrow(), s.qsel) << s.position;
    }
}

TEST_F(mainwindow, unchangedTextLeavesSelectionAndScrollAlone) {
    // Equal texts, letter case aside, on neighbouring cues; then gap to gap.
    setlist({cue(0, 100, QStringLiteral("Same")), cue(100, 200, QStringLiteral("SAME")),
             cue(300, 400, QStringLiteral("x")), cue(500, 600, QStringLiteral("y"))});
    m->updpoz(qvsr::frms2str(50));
    EXPECT_EQ(m->qsel, 0);
    m->updpoz(qvsr::frms2str(150));
    EXPECT_EQ(shown(), QStringLiteral("Same\r\n"));
    EXPECT_EQ(m->qsel, 0) << "the text did not change: no new selection";
    EXPECT_EQ(m->currentq, 1);
    m->updpoz(qvsr::frms2str(250)); // gap before cue 2
    EXPECT_EQ(m->qsel, 2);
    m->updpoz(qvsr::frms2str(450)); // another gap: text stays empty
    EXPECT_EQ(m->qsel, 2);
    EXPECT_EQ(m->currentq, 3);
}

TEST_F(mainwindow, currentCueStandsSixthFromTheTop) {
    setlist(steadylist(40)); // scroll bar maximum 27
    const struct {
        int cue;
        int first;
    } cases[] = {{3, 0}, {20, 15}, {21, 16}, {4, 0}, {5, 0}, {6, 1}, {39, 27}, {33, 27}};
    for (const auto& c : cases) {
        m->updpoz(qvsr::frms2str(c.cue * 50 + 20));
        EXPECT_EQ(m->qsel, c.cue);
        EXPECT_EQ(m->ScrollBar1->value(), c.first) << c.cue;
        EXPECT_EQ(m->llstart, c.first) << c.cue;
        EXPECT_EQ(m->windowTitle(), QString::number(c.first));
        const int row = c.cue - c.first;
        EXPECT_EQ(litrow(), row < 14 ? row : -1) << c.cue;
    }
    // Also when the cue is already in view: cue 8 while rows show 0 to 13 scrolls to 3.
    m->ScrollBar1->setValue(0);
    m->updpoz(qvsr::frms2str(8 * 50 + 20));
    EXPECT_EQ(m->ScrollBar1->value(), 3);
}

TEST_F(mainwindow, shortListsAndTheScrollBar) {
    setlist(steadylist(3));
    EXPECT_EQ(m->ScrollBar1->maximum(), 0);
    EXPECT_EQ(m->ScrollBar1->minimum(), 0);
    m->updpoz(qvsr::frms2str(2 * 50 + 20));
    EXPECT_EQ(litrow(), 2);
    EXPECT_EQ(m->qvcue1[3]->qtext, QString()) << "rows past the end are cleared";

    // Scrolling beyond the last cue comes back to it.
    setlist(steadylist(20));
    m->setscrollmax(100);
    m->ScrollBar1->setValue(60);
    EXPECT_EQ(m->ScrollBar1->value(), 19);
    EXPECT_EQ(m->qvcue1[0]->qnum, m->qarray[19].qnum);

    // An empty list: reports only show the position.
    setlist({});
    m->updpoz(QStringLiteral("01:00:00:00"));
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("01:00:00:00"));
    EXPECT_EQ(m->pozfrms, 90000);
    EXPECT_EQ(m->ScrollBar1->value(), 0);
}

TEST_F(mainwindow, rowClick) {
    setlist(steadylist(3));
    QTest::mousePress(m->qvcue1[1], Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(m->qsel, 1);
    EXPECT_EQ(litrow(), 1);
    EXPECT_EQ(shown(), QStringLiteral("cue 1\r\n"));
    EXPECT_EQ(m->currentq, 0) << "a click does not move the search cursor";
    // Past the end: nothing selected, the display emptied.
    QTest::mousePress(m->qvcue1[5], Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(m->qsel, 1);
    EXPECT_EQ(shown(), QString());
    // The next report shows the covering cue again.
    m->updpoz(qvsr::frms2str(20));
    EXPECT_EQ(shown(), QStringLiteral("cue 0\r\n"));
    EXPECT_EQ(m->qsel, 0);
}

TEST_F(mainwindow, testModeTicksOneFrameAndWraps) {
    setlist(steadylist(3));
    m->pozfrms = 2159998;
    m->Timer1_Action();
    EXPECT_EQ(m->pozfrms, 2159998) << "the tick does nothing while Test is unlit";
    QTest::mousePress(m->ktest, Qt::LeftButton);
    ASSERT_TRUE(m->ktest->lit);
    m->Timer1_Action();
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("23:59:59:24"));
    m->Timer1_Action();
    EXPECT_EQ(m->Mpoz->caption, QStringLiteral("00:00:00:00"));
    EXPECT_EQ(m->pozfrms, 0);
    m->Timer1_Action();
    EXPECT_EQ(m->pozfrms, 1);
    QTest::mousePress(m->ktest, Qt::LeftButton);
    EXPECT_FALSE(m->ktest->lit);
}

TEST_F(mainwindow, offsetShiftsEveryCueAndBack) {
    setlist({cue(0, 50, QStringLiteral("a")), cue(60, 90, QStringLiteral("b"))});
    m->ScrollBar1->setValue(1);
    m->setoffset(-25);
    EXPECT_EQ(m->qarray[0].qin, QStringLiteral("23:59:59:00"));
    EXPECT_EQ(m->qarray[0].infrms, -25);
    EXPECT_EQ(m->ScrollBar1->value(), 0);
    EXPECT_EQ(m->qvcue1[0]->qin, QStringLiteral("23:59:59:00"));
    m->setoffset(25);
    EXPECT_EQ(m->qarray[0].qin, QStringLiteral("00:00:00:00"));
    EXPECT_EQ(m->qarray[1].outfrms, 90);
}

TEST_F(mainwindow, deleteKey) {
    setlist(steadylist(6));
    m->qsel = 2;
    m->loadlist(0);
    const QString fourth = m->qarray[3].qnum;
    QTest::mouseClick(m->kdelete, Qt::LeftButton);
    ASSERT_EQ(m->qarray.size(), 5);
    EXPECT_EQ(m->qarray[2].qnum, fourth);
    EXPECT_EQ(litrow(), 2);
    EXPECT_EQ(m->qvcue1[2]->qnum, fourth);

    // Delete the last cue; then the selection lies past the end and Delete does nothing.
    m->qsel = 4;
    m->currentq = 4;
    m->kdelete_Action();
    EXPECT_EQ(m->qarray.size(), 4);
    EXPECT_EQ(m->currentq, 3) << "the search cursor is brought back into the list";
    m->kdelete_Action();
    EXPECT_EQ(m->qarray.size(), 4);
    m->updpoz(qvsr::frms2str(1000));
    EXPECT_EQ(m->qsel, 3);

    // After an SRT import nothing is selected.
    setlist(steadylist(2));
    m->kdelete_Action();
    m->ksplit_Action();
    EXPECT_EQ(m->qarray.size(), 2);

    // Deleting every cue leaves an empty list that reports still reach safely.
    setlist(steadylist(1));
    m->qsel = 0;
    m->kdelete_Action();
    EXPECT_TRUE(m->qarray.isEmpty());
    m->updpoz(qvsr::frms2str(30));
    EXPECT_EQ(m->currentq, 0);
}

TEST_F(mainwindow, splitKeyLabels) {
    const struct {
        int qsel;
        const char* number;
        const char* label;
    } cases[] = {{2, "7", "7A"}, {2, "7A", "7B"}, {3, "7c", "7D"}, {2, "7D", "7DA"},
                 {2, "", "A"},   {0, "7", "new"}, {1, "7", "new"}, {2, "b", "C"}};
    for (const auto& c : cases) {
        QList<cuedata> list = steadylist(5);
        list[c.qsel].qnum = QString::fromLatin1(c.number);
        setlist(list);
        m->qsel = c.qsel;
        QTest::mouseClick(m->ksplit, Qt::LeftButton);
        ASSERT_EQ(m->qarray.size(), 6);
        const cuedata& inserted = m->qarray[c.qsel + 1];
        EXPECT_EQ(inserted.qnum, QString::fromLatin1(c.label)) << c.number;
        EXPECT_EQ(m->qarray[c.qsel].qnum, QString::fromLatin1(c.number)) << "selected unchanged";
        EXPECT_EQ(inserted.infrms, m->qarray[c.qsel].infrms) << "a copy keeps the times";
        EXPECT_EQ(inserted.qline1, m->qarray[c.qsel].qline1);
    }
}

TEST_F(mainwindow, editKeyTogglesWhateverThePickerSays) {
    QString prompt;
    bool confirm = false;
    toolkit::testseams().pickcolor = [&](QColor& c, const QString& p) {
        prompt = p;
        if (confirm)
            c = QColor(255, 0, 0);
        return confirm;
    };
    QTest::mousePress(m->kedit, Qt::LeftButton);
    EXPECT_EQ(prompt, QStringLiteral("Select Lit Color"));
    EXPECT_TRUE(m->kedit->lit);
    EXPECT_EQ(m->kedit->litcolor, QColor(128, 255, 128));
    confirm = true;
    QTest::mousePress(m->kedit, Qt::LeftButton);
    EXPECT_FALSE(m->kedit->lit);
    EXPECT_EQ(m->kedit->litcolor, QColor(255, 0, 0));
}

TEST_F(mainwindow, importsThroughTheMenu) {
    const QString srt = folder.file(QStringLiteral("list.srt"));
    writefile(srt, "1\n00:00:01,000 --> 00:00:03,500\nHello\nWorld\n\n"
                   "2\n00:00:05,000 --> 00:00:07,000\nAgain\n");
    QString answer;
    QStringList messages;
    toolkit::testseams().getopenfile = [&](const QString&, const QString&,
                                           const QList<toolkit::filetype>& types) {
        EXPECT_EQ(types.size(), 1);
        EXPECT_EQ(types.value(0).name, QStringLiteral("text/plain"));
        return answer;
    };
    toolkit::testseams().messagebox = [&](const QString& text) { messages << text; };

    // Cancelled: the menu still sets the list type, nothing else changes.
    m->menubar->item(QStringLiteral("ImportSRT"))->trigger();
    EXPECT_EQ(m->listtype, 1);
    EXPECT_TRUE(m->qarray.isEmpty());

    m->tcoffset->setcaption(QStringLiteral("00:00:10:00"));
    m->tcoffset->setlit(true);
    answer = srt;
    m->menubar->item(QStringLiteral("ImportSRT"))->trigger();
    ASSERT_EQ(m->qarray.size(), 2);
    EXPECT_EQ(m->qsel, -1);
    EXPECT_EQ(litrow(), -1);
    EXPECT_EQ(m->qvcue1[0]->qtext, QStringLiteral("Hello\r\nWorld"));
    EXPECT_EQ(m->qvcue1[1]->qin, QStringLiteral("00:00:05:00"));
    EXPECT_EQ(m->tcoffset->caption, QStringLiteral("00:00:00:00"));
    EXPECT_FALSE(m->tcoffset->lit);
    EXPECT_EQ(m->ScrollBar1->maximum(), 0);
    EXPECT_EQ(m->flist, srt);

    // An unreadable file: a message naming it; list, selection and Offset key stay.
    m->tcoffset->setlit(true);
    answer = folder.file(QStringLiteral("missing.srt"));
    m->menubar->item(QStringLiteral("ImportSRT"))->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("missing.srt")));
    EXPECT_EQ(m->qarray.size(), 2);
    EXPECT_TRUE(m->tcoffset->lit);

    // Plain text: one cue per line of more than five characters, shown from index 1.
    const QString txt = folder.file(QStringLiteral("list.txt"));
    writefile(txt, "first line\nshort\nsecond line\nthird line\n");
    answer = txt;
    m->menubar->item(QStringLiteral("ImportQV"))->trigger();
    EXPECT_EQ(m->listtype, 0);
    ASSERT_EQ(m->qarray.size(), 3);
    EXPECT_EQ(m->qsel, 0);
    EXPECT_EQ(m->llstart, 1);
    EXPECT_EQ(m->qvcue1[0]->qtext, QStringLiteral("second line\r\n"));
    EXPECT_EQ(m->ScrollBar1->maximum(), 3);
    // The scroll bar's value stayed at 0: the first cue comes into view by scrolling back to it.
    m->ScrollBar1->setValue(1);
    m->ScrollBar1->setValue(0);
    EXPECT_EQ(litrow(), 0);
}

// A plain-text list imported while a long list is scrolled down still shows from its second
// cue, though the shorter range pulls the scroll bar's value down.
TEST_F(mainwindow, plainTextImportAfterAScrolledLongList) {
    setlist(steadylist(300));
    m->ScrollBar1->setValue(250);
    ASSERT_EQ(m->llstart, 250);
    const QString txt = folder.file(QStringLiteral("list.txt"));
    writefile(txt, "first line\nsecond line\nthird line\n");
    toolkit::testseams().getopenfile = [&](const QString&, const QString&,
                                           const QList<toolkit::filetype>&) { return txt; };
    m->menubar->item(QStringLiteral("ImportQV"))->trigger();
    EXPECT_EQ(m->llstart, 1);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("1"));
    EXPECT_EQ(m->qvcue1[0]->qtext, QStringLiteral("second line\r\n"));
    EXPECT_EQ(m->qvcue1[1]->qtext, QStringLiteral("third line\r\n"));
}

// The list scrolls from the keyboard: a click on the scroll bar gives it the window's keyboard
// focus, and it steps by its line step. The keys go to the main window, which hands them to its
// focus widget, so the test holds whichever window is active.
TEST_F(mainwindow, scrollBarTakesTheKeyboard) {
    setlist(steadylist(100));
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    // QTest adds every button it still records as held to later presses, and a press with
    // another button held is no click to a scroll bar: start with none held.
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(m->area, b, {}, QPoint(1, 1));
    // A click on the lower arrow scrolls one line step and leaves the keyboard with the bar.
    QScrollBar* bar = m->ScrollBar1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    ASSERT_EQ(bar->value(), 5);
    EXPECT_EQ(m->focusWidget(), bar);
    QTest::keyClick(m->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(m->llstart, 10);
    QTest::keyClick(m->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), 23);
}

// The Edit menu's commands reach the field of the editable combo box as they reach an edit
// field.
TEST_F(mainwindow, editMenuActsOnTheFocusedField) {
    m->show();
    QApplication::setActiveWindow(m);
    const auto run = [this](const char* item) {
        m->menubar->item(QString::fromLatin1(item))->trigger();
    };
    for (QWidget* field :
         {static_cast<QWidget*>(m->EditField1), static_cast<QWidget*>(m->ComboBox1)}) {
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("abc"));
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (edit == nullptr)
            edit = m->ComboBox1->lineEdit();
        run("EditSelectAll");
        run("EditCut");
        EXPECT_TRUE(edit->text().isEmpty());
        run("EditPaste");
        run("EditPaste");
        EXPECT_EQ(edit->text(), QStringLiteral("abcabc"));
        run("EditUndo");
        EXPECT_EQ(edit->text(), QStringLiteral("abc"));
        edit->clear();
    }
}

TEST_F(mainwindow, encodingMenu) {
    const QString ini = folder.file(QStringLiteral("parlent.ini"));
    m->menubar->item(QStringLiteral("mencoding"), 1)->trigger();
    EXPECT_EQ(m->kencoding, 1);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(m->menubar->item(QStringLiteral("mencoding"), j)->isChecked(), j == 1);
    EXPECT_TRUE(readfile(ini).startsWith("kencoding\n1\n"));
    m->menubar->item(QStringLiteral("mencoding"), 3)->trigger();
    m->menubar->item(QStringLiteral("mencoding"), 3)->trigger(); // again: stays checked
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(m->menubar->item(QStringLiteral("mencoding"), j)->isChecked(), j == 3);
    EXPECT_TRUE(readfile(ini).startsWith("kencoding\n3\n"));
}

TEST_F(mainwindow, menuBarLayout) {
    QStringList menus;
    for (QAction* a : m->menubar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("Options"),
                                  QStringLiteral("&Edit")}));
    const auto names = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->menu() ? a->menu()->menuAction()->objectName() : a->objectName());
        return out;
    };
    QMenu* file = m->menubar->actions()[0]->menu();
    EXPECT_EQ(names(file), (QStringList{QStringLiteral("FileQuit"), QStringLiteral("FileEncoding"),
                                        QStringLiteral("UntitledItem1")}));
    EXPECT_EQ(m->menubar->item(QStringLiteral("FileQuit"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(m->menubar->item(QStringLiteral("mencoding"), 2)->text(),
              QStringLiteral("MacCentralEurRoman"));
    QMenu* edit = m->menubar->actions()[2]->menu();
    EXPECT_EQ(names(edit).size(), 8);
    EXPECT_EQ(m->menubar->item(QStringLiteral("EditSelectAll"))->text(),
              QStringLiteral("Select &All"));
    EXPECT_EQ(m->menubar->item(QStringLiteral("OptionsTextDisplay"))->text(),
              QStringLiteral("Insert Options"));
}

TEST_F(mainwindow, insertOptionsPutsATestTextOnAnEmptyDisplay) {
    display1::instance()->Line1->setText(QString());
    m->menubar->item(QStringLiteral("OptionsTextDisplay"))->trigger();
    EXPECT_EQ(shown(), QStringLiteral("Test\r\ntestyg"));
    display1::instance()->Line1->setText(QStringLiteral("kept"));
    m->menubar->item(QStringLiteral("OptionsTextDisplay"))->trigger();
    EXPECT_EQ(shown(), QStringLiteral("kept"));
}

TEST_F(mainwindow, aClosedDisplayComesBackWithTheNextChange) {
    setlist(steadylist(2));
    display1::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(display1::existing(), nullptr);
    m->updpoz(qvsr::frms2str(20));
    ASSERT_NE(display1::existing(), nullptr);
    EXPECT_EQ(shown(), QStringLiteral("cue 0\r\n"));
}

} // namespace

namespace {

// Bad files through both imports: none crashes or hangs the program, and the rows and the
// display cope with what comes out.
TEST_F(mainwindow, badFilesNeverHurt) {
    const QString empty = folder.file(QStringLiteral("empty.srt"));
    writefile(empty, {});
    QByteArray binary;
    for (int i = 0; i < 100000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    const QString bin = folder.file(QStringLiteral("binary.srt"));
    writefile(bin, binary);
    const QString huge = folder.file(QStringLiteral("huge.txt"));
    writefile(huge, QByteArray(50 * 1024 * 1024, 'x'));
    QByteArray many;
    for (int i = 1; i <= 3000; ++i)
        many += QByteArray::number(i) + "\n00:00:01,000 --> 00:00:02,000\nText " +
                QByteArray::number(i) + "\n\n";
    const QString cues = folder.file(QStringLiteral("many.srt"));
    writefile(cues, many);

    QString answer;
    toolkit::testseams().getopenfile = [&](const QString&, const QString&,
                                           const QList<toolkit::filetype>&) { return answer; };
    toolkit::testseams().messagebox = [](const QString&) {};
    const struct {
        const QString* file;
        const char* item;
        qsizetype cues;
    } cases[] = {
        {&empty, "ImportSRT", 0},   {&empty, "ImportQV", 0},   {&bin, "ImportSRT", -1},
        {&bin, "ImportQV", -1},     {&huge, "ImportSRT", 0},   {&huge, "ImportQV", 1},
        {&cues, "ImportSRT", 2002}, {&cues, "ImportQV", 2001},
    };
    for (const auto& c : cases) {
        answer = *c.file;
        m->menubar->item(QString::fromLatin1(c.item))->trigger();
        if (c.cues >= 0) {
            EXPECT_EQ(m->qarray.size(), c.cues) << c.item << " " << c.file->toStdString();
        }
        // Positions run over whatever came in; rows are clicked and the list scrolled.
        for (int p : {0, 30, 60, 100000})
            m->updpoz(qvsr::frms2str(p));
        m->ScrollBar1->setValue(0);
        QTest::mousePress(m->qvcue1[0], Qt::LeftButton, {}, QPoint(500, 10));
        m->qvcue1[0]->grab();
        display1::instance()->grab();
    }
}

} // namespace
