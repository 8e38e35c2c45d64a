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
    // What painting hands to the painter for row r: the row cut to the most characters that
    // could fit the view's width. The row itself stays whole in the log.
    QString drawntext(qsizetype r) const;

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
    int narrowest_ = 1;          // the narrowest character's advance in pixels
    std::int64_t selected_ = -1; // the selected line's id
};
