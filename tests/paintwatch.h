#pragma once

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

// Counts the paint events a widget receives: a drawn control whose state changed must reach the
// screen by itself, without anything else asking for a paint.
class paintwatch : public QObject {
public:
    // Shows the widget and waits until it is on the screen and every paint asked for so far has
    // been delivered.
    explicit paintwatch(QWidget& w) : w_(w) {
        w_.installEventFilter(this);
        w_.show();
        exposed_ = QTest::qWaitForWindowExposed(&w_);
        // A first paint may ask for another (a row settles its height as it draws): wait until
        // a round of events brings none.
        int seen = 0;
        do {
            seen = paints_;
            QTest::qWait(20);
        } while (paints_ != seen);
    }
    ~paintwatch() override { w_.removeEventFilter(this); }
    paintwatch(const paintwatch&) = delete;
    paintwatch& operator=(const paintwatch&) = delete;

    bool exposed() const { return exposed_; }
    int paints() const { return paints_; }
    // Runs the event loop until one more paint than `seen` has arrived; false when none comes.
    bool paintedsince(int seen) {
        return QTest::qWaitFor([&] { return paints_ > seen; }, 2000);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &w_ && e->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    QWidget& w_;
    bool exposed_ = false;
    int paints_ = 0;
};
