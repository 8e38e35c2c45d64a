#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <cstdint>

class QLabel;
class midilog;

// A one-column list with a heading, drawn straight from a midilog: painting touches only the
// rows in view and a new row costs the same whatever the length of the log. Single-row
// selection; while the operator looks at older lines (scrolled down), new top lines do not
// move them.
class logview : public QAbstractScrollArea {
    Q_OBJECT

public:
    logview(midilog& log, const QString& heading, QWidget* parent = nullptr);

    // The selected row (-1 when none) and the first row in view.
    qsizetype selectedrow() const;
    void selectrow(qsizetype r);
    qsizetype toprow() const;
    int rowheight() const { return rowheight_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void rowsadded(int first, int last);
    void updaterange();
    qsizetype rowsinview() const;

    midilog& log_;
    QLabel* heading_ = nullptr;
    int rowheight_ = 16;
    std::int64_t selected_ = -1; // the selected line's id
};
