#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// What the drawn controls share: each composes itself whole into an off-screen picture and
// puts that picture on the screen in one call. A redraw settles the control's geometry at once
// but composes the picture only when it is needed (the next paint, or a read of the picture):
// a handler that changes many controls, such as a position report that moves the lit row,
// finishes before any of them is drawn, and each is drawn once however often it changed. A
// paint also composes when something the picture is drawn from has changed, so a direct write
// to a property shows at the next paint.
class qvcanvas : public QWidget {
    Q_OBJECT

public:
    // Lays the control out now, and composes it anew for the screen.
    void redraw();

    // The picture as of the last redraw (or paint) and how many times the control has been
    // composed, for the tests and the benchmarks; a pending redraw is composed first.
    const QImage& picture() const;
    std::int64_t redraws() const;

protected:
    explicit qvcanvas(QWidget* parent);

    // Settles what the control's geometry depends on (a row's height); cheap, run by every
    // redraw. compose() runs it too.
    virtual void arrange() {}
    // Draws the whole control into a fresh `picture_`.
    virtual void compose() = 0;
    // True when the picture no longer matches what it is drawn from.
    virtual bool stale() const = 0;

    void paintEvent(QPaintEvent* event) override;

    QImage picture_;

private:
    void recompose();
    // Composes when a redraw is pending or the picture is out of date.
    void settle();

    std::int64_t redraws_ = 0;
    bool pending_ = false;
};
