#include "display/keybd.h"

#include "common/qvkey.h"
#include "keypaddriver.h"
#include "layouttable.h"
#include "pictureutil.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test starts from a keypad used for the first time.
class keypad : public ::testing::Test {
protected:
    void SetUp() override { delete keybd::existing(); }
    void TearDown() override { delete keybd::existing(); }

    // What a caller that presets `start` gets back from one showing that `script` works.
    static std::optional<QString> showing(const std::optional<QString>& start,
                                          const std::function<void(keybd&)>& script) {
        std::optional<QString> got;
        EXPECT_TRUE(onkeypad([&] { got = keybd::ask(start); }, script));
        return got;
    }
    std::optional<QString> answer;
};

TEST_F(keypad, looksAsLaidOut) {
    keybd* k = keybd::instance();
    EXPECT_FALSE(k->isVisible());
    EXPECT_EQ(k->windowTitle(), QStringLiteral("Keyboard"));
    EXPECT_EQ(k->size(), QSize(182, 257));
    EXPECT_EQ(k->minimumSize(), k->maximumSize()) << "not resizable";
    const auto digit = [k](int i) -> const QWidget* {
        return k->numk[static_cast<std::size_t>(i)];
    };
    constexpr fontspec big{20, true};
    // The field at the top between "<" and ">", the row "-", "Reset", "+" under it, the digit
    // keys in three rows 7 8 9, 4 5 6, 1 2 3 above "Abort", "0" and "OK".
    const std::vector<controlrow> table{
        {"poz", k->poz, "qvkey", {40, 10, 103, 28}, "00:00:00:00", fontspec{16, true}},
        {"numk(0)", digit(0), "QPushButton", {67, 217, 45, 30}, "0", plain},
        {"numk(1)", digit(1), "QPushButton", {10, 176, 45, 30}, "1", plain},
        {"numk(2)", digit(2), "QPushButton", {67, 176, 45, 30}, "2", plain},
        {"numk(3)", digit(3), "QPushButton", {125, 176, 45, 30}, "3", plain},
        {"numk(4)", digit(4), "QPushButton", {10, 134, 45, 30}, "4", plain},
        {"numk(5)", digit(5), "QPushButton", {68, 134, 45, 30}, "5", plain},
        {"numk(6)", digit(6), "QPushButton", {125, 134, 45, 30}, "6", plain},
        {"numk(7)", digit(7), "QPushButton", {10, 92, 45, 30}, "7", plain},
        {"numk(8)", digit(8), "QPushButton", {67, 92, 45, 30}, "8", plain},
        {"numk(9)", digit(9), "QPushButton", {125, 92, 45, 30}, "9", plain},
        {"decpoz", k->decpoz, "QPushButton", {10, 50, 35, 30}, "-", big},
        {"BevelButton4", k->BevelButton4, "QPushButton", {54, 50, 75, 30}, "Reset", plain},
        {"incpoz", k->incpoz, "QPushButton", {138, 50, 35, 30}, "+", big},
        {"BevelButton6", k->BevelButton6, "QPushButton", {10, 10, 25, 28}, "<", big},
        {"BevelButton7", k->BevelButton7, "QPushButton", {148, 10, 25, 28}, ">", big},
        {"kabort", k->kabort, "qvkey", {10, 217, 45, 30}, "Abort", fontspec{12, true}},
        {"kok", k->kok, "qvkey", {125, 217, 45, 30}, "OK", fontspec{12, true}},
    };
    expectlayout(k, table);

    // The field: never lit, white with black text, the block cursor shown.
    EXPECT_FALSE(k->poz->lit);
    EXPECT_TRUE(k->poz->highlight);
    EXPECT_TRUE(opaque(k->poz->picture(), 50, 4, QColor(255, 255, 255)));
    EXPECT_TRUE(k->kvalid);
    const struct {
        qvkey* key;
        const char* caption;
        QColor fill;
        QColor text;
    } keys[] = {{k->kabort, "Abort", QColor(255, 0, 0), QColor(255, 255, 255)},
                {k->kok, "OK", QColor(128, 255, 128), QColor(0, 0, 0)}};
    for (const auto& c : keys) {
        EXPECT_TRUE(c.key->lit);
        EXPECT_TRUE(opaque(c.key->picture(), 5, 5, c.fill)) << c.caption;
        EXPECT_FALSE(inkbox(c.key->picture(), c.key->rect(),
                            [&](QRgb p) {
                                return qAlpha(p) == 255 &&
                                       (p & RGB_MASK) == (c.text.rgb() & RGB_MASK);
                            })
                         .isEmpty())
            << c.caption;
    }
}

// Digits typed from the minutes, as keys and as clicks: each overwrites the digit under the
// cursor and moves it on; at the last frame digit it stays.
TEST_F(keypad, digitsFromTheMinutes) {
    for (bool mouse : {false, true}) {
        answer = showing(QStringLiteral("00:00:00:00"), [&](keybd& k) {
            EXPECT_EQ(k.cursor, 3);
            EXPECT_EQ(k.poz->kursor, 3);
            EXPECT_FALSE(k.kvalid);
            for (int d = 1; d <= 7; ++d) {
                if (mouse)
                    QTest::mouseClick(k.numk[static_cast<std::size_t>(d)], Qt::LeftButton);
                else
                    press(k, static_cast<Qt::Key>(Qt::Key_0 + d));
                if (d == 6) {
                    EXPECT_EQ(k.poz->caption, QStringLiteral("00:12:34:56"));
                    EXPECT_EQ(k.cursor, 10);
                }
            }
            EXPECT_EQ(k.poz->caption, QStringLiteral("00:12:34:57"));
            EXPECT_EQ(k.cursor, 10);
            EXPECT_EQ(k.poz->kursor, 10);
            press(k, Qt::Key_Return);
        });
        EXPECT_EQ(answer, QStringLiteral("00:12:34:57")) << mouse;
        EXPECT_TRUE(keybd::existing()->kvalid);
    }
}

// The cursor skips the colons and stops at both ends, from the arrow keys and from "<" and ">".
TEST_F(keypad, cursorMoves) {
    answer = showing(std::nullopt, [](keybd& k) {
        const struct {
            bool right;
            int cursor;
        } steps[] = {{false, 1}, {false, 0}, {false, 0}, {true, 1},  {true, 3},
                     {true, 4},  {true, 6},  {true, 7},  {true, 9},  {true, 10},
                     {true, 10}, {false, 9}, {false, 7}, {false, 6}, {false, 4}};
        for (bool mouse : {false, true}) {
            k.cursor = 3;
            k.poz->setkursor(3);
            for (const auto& s : steps) {
                if (mouse)
                    QTest::mouseClick(s.right ? k.BevelButton7 : k.BevelButton6, Qt::LeftButton);
                else
                    press(k, s.right ? Qt::Key_Right : Qt::Key_Left);
                EXPECT_EQ(k.cursor, s.cursor) << (mouse ? "button" : "arrow");
                EXPECT_EQ(k.poz->kursor, s.cursor);
            }
        }
        EXPECT_EQ(k.poz->caption, QStringLiteral("00:00:00:00"));
        press(k, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_FALSE(keybd::existing()->kvalid);
}

// One frame later or earlier across the day, from the arrow keys and from "+" and "-"; the
// cursor stays where it is.
TEST_F(keypad, oneFrameSteps) {
    const struct {
        const char* start;
        bool up;
        const char* result;
    } cases[] = {{"00:00:00:24", true, "00:00:01:00"},
                 {"00:00:00:00", false, "23:59:59:24"},
                 {"23:59:59:24", true, "00:00:00:00"},
                 {"00:00:00:25", true, "00:00:01:01"}};
    for (bool mouse : {false, true}) {
        for (const auto& c : cases) {
            answer = showing(QString::fromLatin1(c.start), [&](keybd& k) {
                press(k, Qt::Key_Right);
                if (mouse)
                    QTest::mouseClick(c.up ? k.incpoz : k.decpoz, Qt::LeftButton);
                else
                    press(k, c.up ? Qt::Key_Up : Qt::Key_Down);
                EXPECT_EQ(k.cursor, 4);
                confirm(k);
            });
            EXPECT_EQ(answer, QString::fromLatin1(c.result))
                << c.start << (mouse ? " button" : " arrow");
        }
    }
}

// The keypad tests no ranges: 00:99:00:00 is handed over as typed, and only a step rewrites it
// in normal form.
TEST_F(keypad, digitsOutOfRange) {
    answer = showing(QStringLiteral("00:00:00:00"), [](keybd& k) {
        type(k, "99");
        confirm(k);
    });
    EXPECT_EQ(answer, QStringLiteral("00:99:00:00"));
    answer = showing(std::nullopt, [](keybd& k) {
        press(k, Qt::Key_Up);
        press(k, Qt::Key_Return);
    });
    EXPECT_EQ(answer, QStringLiteral("01:39:00:01"));
}

TEST_F(keypad, resetFromAnywhere) {
    answer = showing(QStringLiteral("12:34:56:78"), [](keybd& k) {
        type(k, "2345");
        ASSERT_EQ(k.cursor, 9);
        QTest::mouseClick(k.BevelButton4, Qt::LeftButton);
        EXPECT_EQ(k.poz->caption, QStringLiteral("00:00:00:00"));
        EXPECT_EQ(k.cursor, 0);
        EXPECT_EQ(k.poz->kursor, 0);
        // The cursor shows at the first digit, above the text.
        const QImage& img = k.poz->picture();
        const QRect cursorbox = inkbox(img, QRect(0, 4, img.width(), 1), [](QRgb p) {
            return qAlpha(p) == 255 && (p & RGB_MASK) == (QColor(128, 255, 128).rgb() & RGB_MASK);
        });
        EXPECT_FALSE(cursorbox.isEmpty());
        EXPECT_LT(cursorbox.left(), 12);
        type(k, "1");
        EXPECT_EQ(k.poz->caption, QStringLiteral("10:00:00:00"));
        press(k, Qt::Key_Return);
    });
    EXPECT_EQ(answer, QStringLiteral("10:00:00:00"));
}

// An aborted entry leaves the caller without an answer but keeps the edited text: the next
// showing without a start value starts from it, at the minutes; OK without an edit hands back
// what the field shows.
TEST_F(keypad, abortKeepsTheEditedText) {
    for (bool escape : {false, true}) {
        answer = showing(QStringLiteral("01:00:00:00"), [&](keybd& k) {
            type(k, "5");
            EXPECT_EQ(k.poz->caption, QStringLiteral("01:50:00:00"));
            if (escape)
                press(k, Qt::Key_Escape);
            else
                QTest::mouseClick(k.kabort, Qt::LeftButton);
        });
        EXPECT_EQ(answer, std::nullopt);
        EXPECT_FALSE(keybd::existing()->kvalid);
        answer = showing(std::nullopt, [](keybd& k) {
            EXPECT_EQ(k.cursor, 3);
            EXPECT_EQ(k.poz->caption, QStringLiteral("01:50:00:00"));
            confirm(k);
        });
        EXPECT_EQ(answer, QStringLiteral("01:50:00:00"));
    }
}

// Keys outside the keypad's table change nothing, and the showing goes on.
TEST_F(keypad, otherKeysChangeNothing) {
    answer = showing(QStringLiteral("12:34:56:78"), [](keybd& k) {
        press(k, Qt::Key_Right);
        press(k, Qt::Key_Right);
        ASSERT_EQ(k.cursor, 6);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Backspace,
                            Qt::Key_A, Qt::Key_M, Qt::Key_Space, Qt::Key_Home, Qt::Key_F1})
            press(k, key);
        press(k, Qt::Key_Enter, Qt::KeypadModifier);
        press(k, Qt::Key_M, Qt::ControlModifier);
        EXPECT_TRUE(k.isVisible());
        EXPECT_EQ(k.poz->caption, QStringLiteral("12:34:56:78"));
        EXPECT_EQ(k.cursor, 6);
        EXPECT_TRUE(k.poz->hasFocus());
        // The keypad's own digits type as the others do.
        press(k, Qt::Key_9, Qt::KeypadModifier);
        EXPECT_EQ(k.poz->caption, QStringLiteral("12:34:96:78"));
        // A click on the field changes nothing either.
        QTest::mouseClick(k.poz, Qt::LeftButton);
        EXPECT_EQ(k.cursor, 7);
        EXPECT_TRUE(k.isVisible());
        confirm(k);
    });
    EXPECT_EQ(answer, QStringLiteral("12:34:96:78"));
}

// Leaving for another application and coming back puts the cursor back at the minutes and
// leaves the text as it was.
TEST_F(keypad, returningToTheKeypad) {
    answer = showing(QStringLiteral("00:00:00:00"), [](keybd& k) {
        type(k, "4");
        press(k, Qt::Key_Right);
        ASSERT_EQ(k.cursor, 6);
        QApplication::setActiveWindow(nullptr);
        EXPECT_FALSE(k.isActiveWindow());
        QApplication::setActiveWindow(&k);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
        EXPECT_EQ(k.cursor, 3);
        EXPECT_EQ(k.poz->kursor, 3);
        EXPECT_EQ(k.poz->caption, QStringLiteral("00:40:00:00"));
        type(k, "1");
        confirm(k);
    });
    EXPECT_EQ(answer, QStringLiteral("00:10:00:00"));
}

// A field text of another length: the digit replaces the character under the cursor where the
// text has one, and nothing is written past its end or cut from it.
TEST_F(keypad, fieldTextsOfOtherLengths) {
    const struct {
        const char* start;
        const char* digits;
        const char* result;
    } cases[] = {
        {"12:3", "45", "12:4"}, {"", "1", ""}, {"00:00:00:00:77", "1234567", "00:12:34:57:77"}};
    for (const auto& c : cases) {
        answer = showing(QString::fromLatin1(c.start), [&](keybd& k) {
            type(k, c.digits);
            confirm(k);
        });
        EXPECT_EQ(answer, QString::fromLatin1(c.result)) << c.start;
    }
}

// The block cursor covers the digit that the next key overwrites, at each cursor position, in
// whatever font the field is drawn: the digit's dark pixels are found from two drawings that
// differ only in that digit, and must lie within the cursor's columns.
TEST_F(keypad, blockCursorCoversItsDigit) {
    qvkey* poz = keybd::instance()->poz;
    const auto cursorcolumns = [](const QImage& img) {
        // A row above the text, under the outline.
        return inkbox(img, QRect(0, 4, img.width(), 1), [](QRgb p) {
            return qAlpha(p) == 255 && (p & RGB_MASK) == (QColor(128, 255, 128).rgb() & RGB_MASK);
        });
    };
    for (int pos : {0, 1, 3, 4, 6, 7, 9, 10}) {
        poz->setkursor(pos);
        poz->setcaption(QStringLiteral("00:00:00:00"));
        const QImage zeros = poz->picture();
        QString other = QStringLiteral("00:00:00:00");
        other[pos] = QLatin1Char('1');
        poz->setcaption(other);
        const QImage one = poz->picture();
        ASSERT_EQ(zeros.size(), one.size());
        QRect ink;
        for (int y = 0; y < zeros.height(); ++y)
            for (int x = 0; x < zeros.width(); ++x)
                if (darkink(zeros.pixel(x, y)) != darkink(one.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        const QRect box = cursorcolumns(zeros);
        ASSERT_FALSE(ink.isEmpty()) << pos;
        ASSERT_FALSE(box.isEmpty()) << pos;
        EXPECT_GE(ink.left(), box.left()) << "position " << pos;
        EXPECT_LE(ink.right(), box.right()) << "position " << pos;
        EXPECT_EQ(cursorcolumns(one), box) << pos;
    }
}

} // namespace
