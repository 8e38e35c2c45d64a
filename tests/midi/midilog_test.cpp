#include "midi/logview.h"
#include "midi/midilog.h"
#include "midi/midisr.h"
#include "programtest.h"
#include "testutil.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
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

// The viewport of a view with `line` as its only row, as the painter draws the whole line.
QImage drawnwhole(const logview& view, const QString& line) {
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(view.palette().base().color());
    QPainter p(&image);
    p.setFont(view.viewport()->font());
    p.setPen(view.palette().text().color());
    p.drawText(QRect(4, 0, image.width() - 6, view.rowheight()), Qt::AlignLeft | Qt::AlignVCenter,
               line);
    return image;
}

// The viewport of a view as the view paints it.
QImage painted(logview& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    return image.copy(view.viewport()->geometry());
}

// A row as long as the hex text of a 60,000-byte system-exclusive message is kept whole, but
// only as much of it as could fit the width goes to the painter, and the view looks exactly as
// if all of it had been drawn.
TEST(logview, drawsOnlyTheBeginningOfAVeryLongRow) {
    const QString longrow =
        (QStringLiteral("parsesysx: F0 41 ") + QStringLiteral("7F ").repeated(60000)).left(180000);
    midilog log;
    log.insertfirst(longrow);
    logview view(log, QStringLiteral("Input Events"));
    view.show();
    EXPECT_EQ(log.data(log.index(0)).toString(), longrow);

    for (const int width : {572, 1400}) {
        view.resize(width, 152);
        const QString drawn = view.drawntext(0);
        EXPECT_TRUE(longrow.startsWith(drawn));
        EXPECT_LE(drawn.size(), view.viewport()->width()) << width;
        EXPECT_EQ(painted(view), drawnwhole(view, longrow)) << width;
    }
    // A short row goes to the painter as it is.
    log.insertfirst(QStringLiteral("realtime: F8 "));
    EXPECT_EQ(view.drawntext(0), QStringLiteral("realtime: F8 "));
}

// The same row through the parser into the ports window: its log and the saved file hold all
// of it.
class longrowtest : public programtest {};

TEST_F(longrowtest, aVeryLongRowIsSavedWhole) {
    start();
    QByteArray message(60000, '\x11');
    message[0] = static_cast<char>(0xF0);
    message[1] = 0x41;
    message[message.size() - 1] = static_cast<char>(0xF7);
    midisr::parsemidimb3(message);
    ASSERT_EQ(w->login->rows(), 1);
    const QString row = w->login->row(0);
    EXPECT_EQ(row.size(), 11 + 3 * 60000);
    EXPECT_TRUE(row.startsWith(QStringLiteral("parsesysx: F0 41 11 ")));
    EXPECT_TRUE(row.endsWith(QStringLiteral("11 F7 ")));
    EXPECT_EQ(painted(*w->eListin), drawnwhole(*w->eListin, row));

    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    EXPECT_EQ(readfile(folder.file(QStringLiteral("midiio.txt"))),
              "***************** Midi In ***********************\n" + row.toLatin1() +
                  "\n***************** Midi Out ***********************\n");
}

} // namespace
