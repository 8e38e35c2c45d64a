// Settings files edited by hand with numbers at the ends of their range and oversized texts: the
// program starts on them, follows the Screen key and opens its options window without an
// overflow (the sanitizer build is the judge), and keeps what it has no reason to rewrite.
#include "common/config.h"
#include "common/qvkey.h"
#include "common/roundrect.h"
#include "common/statictext.h"
#include "cuelist/Main.h"
#include "display/display1.h"
#include "display/Options.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using settings = QList<std::pair<QString, QString>>;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

// Ordinary values of every key that takes part; each case replaces some of them.
const settings ordinary{
    {QStringLiteral("text_top"), QStringLiteral("100")},
    {QStringLiteral("text_size"), QStringLiteral("20")},
    {QStringLiteral("display1_left"), QStringLiteral("30")},
    {QStringLiteral("display1_top"), QStringLiteral("40")},
    {QStringLiteral("keycolor"), QStringLiteral("0")},
    {QStringLiteral("text_font"), QStringLiteral("Liberation Sans")},
    {QStringLiteral("text_color"), QStringLiteral("65280")},
    {QStringLiteral("bgnd_color"), QStringLiteral("16776960")},
    {QStringLiteral("kencoding"), QStringLiteral("2")},
    {QStringLiteral("tcsource"), QStringLiteral("1")},
};

struct extremecase {
    std::string name;
    settings changed;
};

void PrintTo(const extremecase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<extremecase> extremecases() {
    const std::vector<std::pair<std::string, std::int32_t>> ends{
        {"Min", lowest}, {"Max", highest}, {"MinusOne", -1}, {"Zero", 0}};
    const auto number = [](std::int32_t v) { return QString::number(v); };
    std::vector<extremecase> cases;
    // Position and size meet in one difference, so every pair of them.
    for (const auto& [topname, top] : ends) {
        cases.push_back({"Top" + topname, {{QStringLiteral("text_top"), number(top)}}});
        cases.push_back({"Size" + topname, {{QStringLiteral("text_size"), number(top)}}});
        for (const auto& [sizename, size] : ends)
            cases.push_back({"Top" + topname + "Size" + sizename,
                             {{QStringLiteral("text_top"), number(top)},
                              {QStringLiteral("text_size"), number(size)}}});
    }
    for (const auto& [name, v] : ends) {
        cases.push_back({"Left" + name, {{QStringLiteral("display1_left"), number(v)}}});
        cases.push_back({"WindowTop" + name, {{QStringLiteral("display1_top"), number(v)}}});
        cases.push_back({"Keycolor" + name, {{QStringLiteral("keycolor"), number(v)}}});
    }
    for (const auto& [name, v] : {std::pair{"Min", lowest}, std::pair{"Max", highest}}) {
        settings all;
        for (const auto& [key, value] : ordinary) {
            if (key != QStringLiteral("text_font"))
                all.append({key, number(v)});
        }
        cases.push_back({std::string("Every") + name, all});
    }
    cases.push_back({"HugeFontName", {{QStringLiteral("text_font"), QString(100000, u'F')}}});
    cases.push_back({"HugeColours",
                     {{QStringLiteral("text_color"), QStringLiteral("1e308")},
                      {QStringLiteral("bgnd_color"), QStringLiteral("1e308")}}});
    return cases;
}

// Where a stored place is shown: as far out as a widget can stand, at most.
int shown(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

class storedextremes : public ::testing::TestWithParam<extremecase> {
protected:
    void TearDown() override { closewindows(); }

    void start(const QList<QRect>& screens) {
        toolkit::testseams().screens = [screens] { return screens; };
        written = ordinary;
        for (const auto& [key, value] : GetParam().changed) {
            for (auto& pair : written) {
                if (pair.first == key)
                    pair.second = value;
            }
        }
        writesettings(folder.file(QStringLiteral("parlent.ini")), written);
        m = Main::instance();
        d = display1::instance();
        QCoreApplication::processEvents();
    }
    void press() {
        QTest::mousePress(m->kscreen, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The value line under the key's line in the settings file on disk.
    QString stored(const QString& key) const {
        const QList<QByteArray> lines =
            readfile(folder.file(QStringLiteral("parlent.ini"))).split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            if (QString::fromUtf8(lines[i]) == key)
                return QString::fromUtf8(lines[i + 1]);
        }
        return {};
    }
    QString writtenvalue(const QString& key) const {
        for (const auto& [k, v] : written) {
            if (k == key)
                return v;
        }
        return {};
    }
    void expectkept(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            const QString k = QString::fromLatin1(key);
            // Not EXPECT_EQ: a failure would print the 100,000-character font name.
            EXPECT_TRUE(stored(k) == writtenvalue(k)) << key << " was rewritten";
        }
    }

    tempappfolder folder;
    settings written;
    Main* m = nullptr;
    display1* d = nullptr;
};

const QList<QRect> twoscreens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};

TEST_P(storedextremes, screenOnAndOffAndTheOptionsWindow) {
    start(twoscreens);
    const std::int64_t top = config::getint(QStringLiteral("text_top"));

    press();
    ASSERT_TRUE(m->kscreen->lit);
    EXPECT_EQ(d->bgnd1->y(), shown(top));
    EXPECT_EQ(d->Line1->y(), shown(top - d->Line1->textsize));
    Options* o = Options::existing();
    ASSERT_NE(o, nullptr);
    o->text_size->setValue(10);
    o->text_size->setValue(40);
    d->grab();

    press();
    ASSERT_FALSE(m->kscreen->lit);
    // Windowed, the bar moves the text and stores nothing.
    o->text_top->triggerAction(QAbstractSlider::SliderToMaximum);
    o->text_top->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(d->bgnd1->y(), 0);

    // A fresh options window applies the stored options again.
    o->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m->_OptionsTextDisplay_Action();
    o = Options::existing();
    ASSERT_NE(o, nullptr);
    o->text_size->setValue(10);
    o->text_top->triggerAction(QAbstractSlider::SliderPageStepAdd);
    d->grab();
    o->grab();

    expectkept(
        {"text_top", "keycolor", "text_font", "text_color", "bgnd_color", "kencoding", "tcsource"});
}

TEST_P(storedextremes, screenKeyWithOneScreenRestoresTheWindowPlace) {
    start({QRect(0, 0, 1280, 800)});
    const std::int64_t left = config::getint(QStringLiteral("display1_left"));
    const std::int64_t top = config::getint(QStringLiteral("display1_top"));
    press();
    ASSERT_FALSE(m->kscreen->lit);
    // At the nearest place a window can take; the offscreen platform may push a window whose
    // frame would stand off the screen in by the frame's margin.
    constexpr std::int64_t margin = 2;
    EXPECT_LE(std::abs(d->x() - std::int64_t{shown(left)}), margin) << d->x();
    EXPECT_LE(std::abs(d->y() - std::int64_t{shown(top)}), margin) << d->y();
    d->grab();
    expectkept(
        {"display1_left", "display1_top", "keycolor", "text_font", "text_color", "bgnd_color"});
}

INSTANTIATE_TEST_SUITE_P(settings, storedextremes, ::testing::ValuesIn(extremecases()),
                         [](const ::testing::TestParamInfo<extremecase>& info) {
                             return info.param.name;
                         });

} // namespace
