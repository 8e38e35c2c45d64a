#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

class roundrect;
class statictext;

// The floating caption window: the current cue's text over an optional rounded box, on the key
// colour. One at a time; the operator may close it, and the next use builds a fresh one.
class display1 : public QWidget {
    Q_OBJECT

public:
    // The open display window, created (laid out, opened and shown) when there is none.
    static display1* instance();
    // The open window without creating one (nullptr when there is none).
    static display1* existing();

    roundrect* bgnd1 = nullptr;
    statictext* Line1 = nullptr;

    // Places the box at t and the text one text size above it; stores t only while the
    // display covers the second screen.
    void settexttop(int t);
    // Places box and text at the stored "text_top".
    void restoretexttop();
    // The box's top as last placed, also where the position lies beyond what a window can
    // show and the box stands at the nearest place it can take; once the box is moved by other
    // means, simply its top.
    std::int32_t texttop() const;

    // The key colour behind everything.
    QColor backcolor() const;
    void setbackcolor(const QColor& c);

    void Event_Open();
    // After a size change: the options window's position bar reaches down to the new bottom,
    // and the text is as wide as the box.
    void Event_Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    display1();
    void Layout();
    void CreateControls();
    void placetext(std::int32_t t);

    // The position last given to placetext; the laid-out box stands at 301.
    std::int32_t placed_ = 301;
};
