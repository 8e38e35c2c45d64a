#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// What the drawn controls share: each composes itself whole into an off-screen picture and
// puts that picture on the screen in one call. A paint composes again only when something the
// picture is drawn from has changed, so a direct write to a property shows at the next paint
// while the paint that follows a redraw costs no second compose.
class qvcanvas : public QWidget {
    Q_OBJECT

public:
    // Composes the control anew now and schedules it onto the screen.
    void redraw();

    // The last composed picture (what the screen shows) and how many times the control has
    // been composed, for the tests and the benchmarks.
    const QImage& picture() const { return picture_; }
    std::int64_t redraws() const { return redraws_; }

protected:
    explicit qvcanvas(QWidget* parent);

    // Draws the whole control into a fresh `picture_`.
    virtual void compose() = 0;
    // True when the picture no longer matches what it is drawn from.
    virtual bool stale() const = 0;

    void paintEvent(QPaintEvent* event) override;

    QImage picture_;

private:
    void recompose();

    std::int64_t redraws_ = 0;
};
