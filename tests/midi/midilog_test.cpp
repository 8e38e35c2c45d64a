#include "midi/logview.h"
#include "midi/midilog.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList rows(const midilog& log) {
    QStringList l;
    for (qsizetype r = 0; r < log.rows(); ++r)
        l << log.row(r);
    return l;
}

TEST(midilog, newestOnTopDeviceEventsAtTheBottom) {
    midilog log;
    log.insertfirst(QStringLiteral("a"));
    log.insertfirst(QStringLiteral("b"));
    log.addlast(QStringLiteral("z"));
    log.insertfirst(QStringLiteral("c"));
    EXPECT_EQ(rows(log), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"),
                                      QStringLiteral("z")}));
    EXPECT_EQ(log.data(log.index(0)).toString(), QStringLiteral("c"));
    EXPECT_EQ(log.rowCount(), 4);
}

TEST(midilog, aBurstIsOneInsertAndInvisibleUntilItEnds) {
    midilog log;
    log.insertfirst(QStringLiteral("old"));
    QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
    {
        const midilogburst outer(log);
        log.insertfirst(QStringLiteral("1"));
        {
            const midilogburst inner(log);
            log.insertfirst(QStringLiteral("2"));
        }
        log.insertfirst(QStringLiteral("3"));
        EXPECT_EQ(log.rows(), 1);
        EXPECT_EQ(log.row(0), QStringLiteral("old"));
        EXPECT_EQ(inserted.count(), 0);
    }
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(rows(log), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
                                      QStringLiteral("old")}));
    // An empty burst announces nothing.
    { const midilogburst empty(log); }
    EXPECT_EQ(inserted.count(), 1);
}

TEST(midilog, lineIdsFollowTheirLinesAndDieWithClear) {
    midilog log;
    log.insertfirst(QStringLiteral("a"));
    const std::int64_t a = log.lineid(0);
    log.insertfirst(QStringLiteral("b"));
    log.addlast(QStringLiteral("z"));
    EXPECT_EQ(log.rowofid(a), 1);
    log.clear();
    EXPECT_EQ(log.rowofid(a), -1);
    log.insertfirst(QStringLiteral("new"));
    EXPECT_EQ(log.rowofid(a), -1);
}

// The operator reading older lines keeps them in view and selected while new lines come in;
// watching the top, the newest lines show.
TEST(logview, keepsTheReadersPlace) {
    midilog log;
    logview view(log, QStringLiteral("Input Events"));
    view.resize(572, 152);
    for (int i = 0; i < 100; ++i)
        log.insertfirst(QString::number(i));
    EXPECT_EQ(view.toprow(), 0);
    log.insertfirst(QStringLiteral("100"));
    EXPECT_EQ(view.toprow(), 0);

    view.selectrow(50);
    const QString selected = log.row(view.selectedrow());
    const QString top = log.row(view.toprow());
    ASSERT_GT(view.toprow(), 0);
    {
        const midilogburst burst(log);
        for (int i = 0; i < 10; ++i)
            log.insertfirst(QStringLiteral("new"));
    }
    EXPECT_EQ(log.row(view.selectedrow()), selected);
    EXPECT_EQ(log.row(view.toprow()), top);

    // Clicking selects the row under the pointer.
    view.show();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, view.rowheight() / 2));
    EXPECT_EQ(view.selectedrow(), view.toprow());
    log.clear();
    EXPECT_EQ(view.selectedrow(), -1);
    EXPECT_EQ(view.toprow(), 0);
}

} // namespace
