/*
 * Tests the config module as a table of 128 key/value pairs, kept as 256 lines in parlent.ini in
 * the test's temporary folder. The fixture loads the table through initconfig before each test and
 * again after each writeini, so every get sees what the file holds. A put changes the table and,
 * when it changes a value, saves the table as 256 lines. The tests cover missing, short, odd and
 * oversized files, line ends, free and full tables, the value types, saves that fail, and a helper
 * process killed mid-save whose file must still load whole.
 */
#include "common/config.h"

#include "platform/toolkit.h"
#include "testutil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

class configtest : public ::testing::Test {
protected:
    // Loads the table from parlent.ini before each test body; with no file every key reads as
    // missing, as noFileGivesTheMissingKeyResults expects.
    void SetUp() override { config::initconfig(QStringLiteral("parlent")); }

    QString inipath() const { return folder.file(QStringLiteral("parlent.ini")); }
    QByteArray ini() const { return readfile(inipath()); }
    // Writes raw bytes, then reloads at once; without the initconfig the table would still hold
    // what was loaded before, and the new file would not be seen.
    void writeini(const QByteArray& bytes) {
        writefile(inipath(), bytes);
        config::initconfig(QStringLiteral("parlent"));
    }
    // The file as a list of its lines (the last line's terminator closes it).
    QList<QByteArray> inilines() const {
        // A file ending in LF splits into one extra empty piece after the last terminator;
        // dropping it gives "a\nb\n" the lines {"a", "b"}, so a whole table reads as 256 lines.
        QList<QByteArray> lines = ini().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    tempappfolder folder;
};

// A missing key reads as an empty string, -1 as an integer, false as a bool and black as a colour,
// and it leaves a widget's position untouched.
TEST_F(configtest, noFileGivesTheMissingKeyResults) {
    EXPECT_EQ(config::getstring(QStringLiteral("text_font")), QString());
    EXPECT_EQ(config::getint(QStringLiteral("kencoding")), -1);
    EXPECT_FALSE(config::getbool(QStringLiteral("text_bold")));
    EXPECT_EQ(config::getcolor(QStringLiteral("text_color")), QColor(0, 0, 0));
    QWidget w;
    w.move(33, 44);
    config::getwindowpoz(w, QStringLiteral("display1"));
    EXPECT_EQ(w.pos(), QPoint(33, 44));
    EXPECT_FALSE(QFileInfo::exists(inipath())) << "reading never writes";

    // A missing key has no pair yet, so this put takes pair 0 and the table is saved, even though
    // getint already read -1.
    config::putconfig(QStringLiteral("kencoding"), -1);
    const QList<QByteArray> lines = inilines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[0], "kencoding");
    EXPECT_EQ(lines[1], "-1");
    for (int i = 2; i < 256; ++i)
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    // 9 bytes of key, an LF, 2 of value, an LF, and one LF for each of the 254 empty lines: 267
    // bytes, so each line end is a single byte.
    EXPECT_EQ(ini().size(), qsizetype(9 + 1 + 2 + 1 + 254)) << "UTF-8 with LF line ends";
}

TEST_F(configtest, shortAndOddFiles) {
    // A file of only two lines still loads; the rest of the table is empty, and the next save pads
    // the file to 256 lines.
    writeini("kencoding\n2\n");
    EXPECT_EQ(config::getint(QStringLiteral("kencoding")), 2);
    EXPECT_EQ(config::getint(QStringLiteral("tcsource")), -1);
    config::putconfig(QStringLiteral("tcsource"), 1);
    EXPECT_EQ(inilines().size(), 256);

    // The file ends after a key that has no value line and no final LF.
    writeini("tcsource\n1\ntext_font");
    EXPECT_EQ(config::getstring(QStringLiteral("text_font")), QString());
    EXPECT_TRUE(config::found()) << "an odd last key is present with the empty value";
    // An empty value reads as 0 through getint, unlike the -1 for a missing key.
    EXPECT_EQ(config::getint(QStringLiteral("text_font")), 0);
    EXPECT_EQ(config::getint(QStringLiteral("tcsource")), 1);
}

TEST_F(configtest, lineEndsOfHandEditedFiles) {
    // Three forms of line end: CR LF, lone CR with no final terminator, and LF behind a leading
    // three-byte prefix; each must give the same two pairs.
    for (const QByteArray& bytes : {QByteArray("a\r\n1\r\nb\r\n2\r\n"), QByteArray("a\r1\rb\r2"),
                                    QByteArray("\xEF\xBB\xBF"
                                               "a\n1\nb\n2\n")}) {
        writeini(bytes);
        EXPECT_EQ(config::getint(QStringLiteral("a")), 1) << bytes.toHex().constData();
        EXPECT_EQ(config::getint(QStringLiteral("b")), 2) << bytes.toHex().constData();
    }
    // Blank lines count: an empty line between LFs is an entry of its own.
    writeini("a\n\nb\n2\n");
    // The empty second line is a's value, so b and 2 still pair up.
    EXPECT_EQ(config::getstring(QStringLiteral("a")), QString());
    EXPECT_EQ(config::getint(QStringLiteral("b")), 2);
}

TEST_F(configtest, linesAfterThe256thAreDropped) {
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "k" + QByteArray::number(i / 2) + (i % 2 ? "v" : "") + "\n";
    writeini(bytes);
    EXPECT_EQ(config::getstring(QStringLiteral("k127")), QStringLiteral("k127v"));
    // The comma operator runs the lookup first, then reads found() for it.
    EXPECT_FALSE((config::getstring(QStringLiteral("k128")), config::found()));
    // The save writes only 256 lines, so the dropped pairs are gone from the file too.
    config::putconfig(QStringLiteral("k0"), QStringLiteral("new"));
    EXPECT_EQ(inilines().size(), 256);
}

// A CR LF file larger than one read (long values) keeps all its pairs, and the next save writes
// them all back; a CR LF pair split between two reads is one line end.
TEST_F(configtest, largeCrLfFileLoadsWhole) {
    // With the second width, key0's pair is 6 + 32759 + 1 + 2 = 32768 bytes long.
    for (const qsizetype width : {qsizetype(600), qsizetype(64 * 1024 / 2 - 9)}) {
        QByteArray bytes;
        for (int k = 0; k < 128; ++k)
            bytes += "key" + QByteArray::number(k) + "\r\n" + QByteArray(width, 'v') +
                     QByteArray::number(k) + "\r\n";
        writeini(bytes);
        for (int k = 0; k < 128; ++k)
            EXPECT_EQ(config::getstring(QStringLiteral("key%1").arg(k)),
                      QString(width, QLatin1Char('v')) + QString::number(k))
                << width << " " << k;
        config::putconfig(QStringLiteral("key0"), QStringLiteral("changed"));
        const QList<QByteArray> lines = inilines();
        ASSERT_EQ(lines.size(), 256);
        EXPECT_EQ(lines[255], QByteArray(width, 'v') + "127");
    }
}

TEST_F(configtest, freePairInTheMiddle) {
    // Pair 1 has an empty key and so is free; b sits behind it in pair 2.
    writeini("a\n1\n\nold\nb\n2\n");
    EXPECT_EQ(config::getint(QStringLiteral("b")), -1) << "keys behind a free pair are unreachable";
    // The new key takes the first free pair and replaces both of its lines, which makes b
    // reachable again.
    config::putconfig(QStringLiteral("c"), 3);
    const QList<QByteArray> lines = inilines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines.mid(0, 6), (QList<QByteArray>{"a", "1", "c", "3", "b", "2"}));
    EXPECT_EQ(config::getint(QStringLiteral("b")), 2);
}

TEST_F(configtest, theLowerOfTwoEqualKeysWins) {
    // Keys compare without regard to letter case, so both pairs match a.
    writeini("a\n1\nA\n2\n");
    EXPECT_EQ(config::getint(QStringLiteral("a")), 1);
    // The put changes pair 0, the first match, and leaves pair 1 as it was.
    config::putconfig(QStringLiteral("a"), 5);
    EXPECT_EQ(inilines().mid(0, 4), (QList<QByteArray>{"a", "5", "A", "2"}));
}

TEST_F(configtest, putsThatChangeNothingWriteNothing) {
    // The first put of a new key saves, which creates the file.
    config::putconfig(QStringLiteral("text_font"), QStringLiteral("Courier"));
    ASSERT_TRUE(QFileInfo::exists(inipath()));
    QFile::remove(inipath());

    // With the file removed, any save would create it again, so its absence shows that neither put
    // saved.
    config::putconfig(QStringLiteral("text_font"), QStringLiteral("Courier"));
    config::putconfig(QStringLiteral("TEXT_FONT"), QStringLiteral("COURIER"));
    EXPECT_FALSE(QFileInfo::exists(inipath())) << "same value, letter case aside";
    // The lookup ignores case in the key, and the value keeps its first spelling.
    EXPECT_EQ(config::getstring(QStringLiteral("Text_Font")), QStringLiteral("Courier"));

    // A new key whose value is empty, on a pair whose value line is empty: the key takes the
    // pair but nothing is written until a later put changes a value.
    config::putconfig(QStringLiteral("midiin"), QString());
    EXPECT_FALSE(QFileInfo::exists(inipath()));
    EXPECT_TRUE((config::getstring(QStringLiteral("midiin")), config::found()));
    config::putconfig(QStringLiteral("tcsource"), 2);
    // The key line reads TEXT_FONT: the put that saved nothing still left the key in the table as
    // last spelled, while the value stayed Courier.
    EXPECT_EQ(inilines().mid(0, 6),
              (QList<QByteArray>{"TEXT_FONT", "Courier", "midiin", "", "tcsource", "2"}));
}

TEST_F(configtest, newKeyOnAFreePairReplacesItsValueLine) {
    writeini("a\n1\n\nstale\n");
    // b takes the free pair whose value line already reads stale, so the value does not change and
    // nothing is saved.
    config::putconfig(QStringLiteral("b"), QStringLiteral("stale"));
    // writeini left a 4-line file; a save would have made it 256 lines.
    EXPECT_FALSE(QFileInfo::exists(inipath()) && inilines().size() == 256)
        << "the value equals the stale line: nothing saved";
    config::putconfig(QStringLiteral("b"), QStringLiteral("fresh"));
    EXPECT_EQ(inilines().mid(0, 4), (QList<QByteArray>{"a", "1", "b", "fresh"}));
}

TEST_F(configtest, booleans) {
    const struct {
        const char* stored;
        bool value;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true},   {"false", false},
                 {"1", false},   {"", false},    {"true ", false}, {"yes", false}};
    // Only the exact text true, in any letter case, reads as true; a trailing blank, 1 or yes read
    // as false.
    for (const auto& c : cases) {
        writeini(QByteArray("k\n") + c.stored + "\n");
        EXPECT_EQ(config::getbool(QStringLiteral("k")), c.value) << c.stored;
    }
    EXPECT_FALSE(config::getbool(QStringLiteral("missing")));
    config::putbool(QStringLiteral("text_bold"), true);
    config::putbool(QStringLiteral("text_italic"), false);
    EXPECT_EQ(inilines().mid(2, 4),
              (QList<QByteArray>{"text_bold", "true", "text_italic", "false"}));
}

TEST_F(configtest, integersAndColours) {
    const struct {
        const char* stored;
        std::int32_t number;
        QColor colour;
    } cases[] = {
        {"16711680", 16711680, QColor(255, 0, 0)},
        {"65280", 65280, QColor(0, 255, 0)},
        {"255", 255, QColor(0, 0, 255)},
        {"-1", -1, QColor(255, 255, 255)},
        {"", 0, QColor(0, 0, 0)},
        {"abc", 0, QColor(0, 0, 0)},
        {"12px", 12, QColor(0, 0, 12)},
        {"4278190335", 2147483647, QColor(255, 255, 255)}, // clamped to the 32-bit range
        {"-99999999999", -2147483647 - 1, QColor(0, 0, 0)},
        {"2.9", 2, QColor(0, 0, 2)},
    };
    // Integers take the leading number, truncate decimals and clamp to the 32-bit range; colours
    // use that number with red in bits 16 to 23 and blue in bits 0 to 7, so 16711680 gives (255,
    // 0, 0), 255 gives (0, 0, 255), and -1, with all low bits set, gives white.
    for (const auto& c : cases) {
        writeini(QByteArray("k\n") + c.stored + "\n");
        EXPECT_EQ(config::getint(QStringLiteral("k")), c.number) << c.stored;
        EXPECT_EQ(config::getcolor(QStringLiteral("k")), c.colour) << c.stored;
    }
    config::putconfig(QStringLiteral("text_color"), QColor(18, 52, 86));
    config::putconfig(QStringLiteral("keycolor"), -7);
    EXPECT_EQ(config::getcolor(QStringLiteral("text_color")), QColor(18, 52, 86));
    // A colour is stored as that number: 18 × 65536 + 52 × 256 + 86 = 1193046.
    EXPECT_EQ(config::getstring(QStringLiteral("text_color")), QStringLiteral("1193046"));
    EXPECT_EQ(config::getint(QStringLiteral("keycolor")), -7);
}

TEST_F(configtest, windowPositionsRoundTrip) {
    QWidget w;
    w.move(-120, 987);
    // The position is stored under the name followed by _left and _top.
    config::putwindowpoz(w, QStringLiteral("display1"));
    EXPECT_EQ(config::getint(QStringLiteral("display1_left")), -120);
    EXPECT_EQ(config::getint(QStringLiteral("display1_top")), 987);
    QWidget other;
    other.move(5, 6);
    config::initconfig(QStringLiteral("parlent")); // read back from the file
    config::getwindowpoz(other, QStringLiteral("display1"));
    EXPECT_EQ(other.pos(), QPoint(-120, 987));

    // Only the coordinate whose key is present moves.
    writeini("display1_top\n40\n");
    other.move(5, 6);
    config::getwindowpoz(other, QStringLiteral("display1"));
    EXPECT_EQ(other.pos(), QPoint(5, 40));
}

TEST_F(configtest, aFullTableOverwritesPairZero) {
    QByteArray bytes;
    // 128 pairs, all with non-empty keys, leave no free pair.
    for (int k = 0; k < 128; ++k)
        bytes += "key" + QByteArray::number(k) + "\nv" + QByteArray::number(k) + "\n";
    writeini(bytes);
    EXPECT_EQ(config::getstring(QStringLiteral("key127")), QStringLiteral("v127"));
    EXPECT_EQ(config::getint(QStringLiteral("newkey")), -1);
    // With no match and no free pair, findconfig answers 0.
    EXPECT_EQ(config::findconfig(QStringLiteral("newkey")), 0);
    // So the new key overwrites pair 0, key0 is lost, and the last pair stays.
    config::putconfig(QStringLiteral("newkey"), QStringLiteral("n"));
    const QList<QByteArray> lines = inilines();
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[0], "newkey");
    EXPECT_EQ(lines[1], "n");
    EXPECT_EQ(lines[255], "v127");
    EXPECT_EQ(config::getint(QStringLiteral("key0")), -1);
}

TEST_F(configtest, lineBreaksInValuesCannotShiftTheFile) {
    // The value holds an LF and a CR LF; saved as they are, they would split into extra lines and
    // shift every later pair.
    config::putconfig(QStringLiteral("text_font"), QStringLiteral("Evil\nkencoding\r\n3"));
    config::putconfig(QStringLiteral("kencoding"), 1);
    // Each CR and each LF becomes a blank, so CR LF becomes two blanks.
    EXPECT_EQ(config::getstring(QStringLiteral("text_font")), QStringLiteral("Evil kencoding  3"));
    config::initconfig(QStringLiteral("parlent"));
    EXPECT_EQ(inilines().size(), 256);
    EXPECT_EQ(config::getstring(QStringLiteral("text_font")), QStringLiteral("Evil kencoding  3"));
    EXPECT_EQ(config::getint(QStringLiteral("kencoding")), 1);
}

TEST_F(configtest, initconfigDropsEarlierPutsAndUnicodeRoundTrips) {
    // Non-ASCII text must survive a save and a reload.
    config::putconfig(QStringLiteral("midiout"), QStringLiteral("Größe:Ünïcødé:€"));
    config::initconfig(QStringLiteral("parlent"));
    EXPECT_EQ(config::getstring(QStringLiteral("midiout")), QStringLiteral("Größe:Ünïcødé:€"));
    // Loading under another name replaces the whole table; here that leaves the key empty.
    config::initconfig(QStringLiteral("other"));
    EXPECT_EQ(config::getstring(QStringLiteral("midiout")), QString());
}

TEST_F(configtest, aSaveThatCannotWriteKeepsTheOldFileAndTheNewValue) {
    config::putconfig(QStringLiteral("a"), 1);
    const QByteArray before = ini();
    // A folder that cannot exist (it lies under a plain file): every save fails, silently.
    writefile(folder.file(QStringLiteral("plain")), "x");
    // testseams().appfolder sets where saves go; the put below must fail its save without losing
    // the value.
    toolkit::testseams().appfolder = folder.file(QStringLiteral("plain/sub"));
    config::putconfig(QStringLiteral("a"), 2);
    EXPECT_EQ(config::getint(QStringLiteral("a")), 2) << "the table keeps the new value";
    toolkit::testseams().appfolder = folder.path();
    // The failed save left the earlier file untouched.
    EXPECT_EQ(ini(), before);
    config::putconfig(QStringLiteral("b"), 3); // the next changing put saves both
    config::initconfig(QStringLiteral("parlent"));
    EXPECT_EQ(config::getint(QStringLiteral("a")), 2);
    EXPECT_EQ(config::getint(QStringLiteral("b")), 3);
}

TEST_F(configtest, binaryGarbageLoadsWithoutHarm) {
    QByteArray bytes;
    auto* rng = QRandomGenerator::global();
    // 200000 random bytes give random line ends and byte runs that are not valid text.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(rng->bounded(256));
    writeini(bytes);
    // Even over the garbage table, a put must save a file that reloads with this value.
    config::putconfig(QStringLiteral("kencoding"), 42);
    config::initconfig(QStringLiteral("parlent"));
    EXPECT_EQ(config::getint(QStringLiteral("kencoding")), 42);
    // However the file was split into lines, the table has 256 entries.
    EXPECT_EQ(config::table().size(), 256u);
}

// A process saving in a loop is killed at random moments; the file must always load as a whole
// table of 256 lines, never a torn one.
TEST(configkill, aKilledSaveNeverLeavesATornFile) {
    tempappfolder folder;
    const QString path = folder.file(QStringLiteral("parlent.ini"));
    auto* rng = QRandomGenerator::global();
    for (int round = 0; round < 25; ++round) {
        QProcess saver;
        // PARLENT_CONFIG_SAVER is the helper program's path; the helper gets the folder as its
        // only argument.
        saver.start(QStringLiteral(PARLENT_CONFIG_SAVER), {folder.path()});
        ASSERT_TRUE(saver.waitForStarted());
        // Start the random window once this saver is saving, however slow its start-up is
        // (a loaded machine, a sanitizer build): the kill must land in the save loop.
        const QByteArray before = readfile(path);
        // Waits up to 1000 × 10 ms for the file to change, then up to 50 ms more at random, so the
        // kill falls at a different moment in each round.
        for (int wait = 0; wait < 1000 && readfile(path) == before; ++wait)
            QThread::usleep(10000);
        QThread::usleep(rng->bounded(50000));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        saver.waitForFinished();
        const QByteArray bytes = readfile(path);
        // 256 LFs and a final LF mean a whole table was on disk at the kill.
        ASSERT_EQ(bytes.count('\n'), 256) << "round " << round;
        ASSERT_TRUE(bytes.endsWith('\n'));
        config::initconfig(QStringLiteral("parlent"));
        const auto& t = config::table();
        // Each used pair must carry a name the helper writes, counter or one starting with key,
        // together with a non-empty value.
        for (int k = 0; k < config::pairs; ++k) {
            const QString& key = t[2 * k];
            if (key.isEmpty())
                continue;
            ASSERT_TRUE(key == QStringLiteral("counter") || key.startsWith(QStringLiteral("key")))
                << "round " << round << " pair " << k << ": " << key.toStdString();
            ASSERT_FALSE(t[2 * k + 1].isEmpty()) << "round " << round << " pair " << k;
        }
    }
}

} // namespace
