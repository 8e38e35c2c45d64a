#pragma once

#include "common/qvcanvas.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

class QPainter;

// One cue of the list as a row of five rounded boxes (number, in, out, character, text) after a
// green box in the proportions of a 16:9 picture; or, with `iscue` false, the heading row above
// them, without the green box. A click on an unlit row raises `action`; a click on the lit row
// writes a placeholder into the clicked box of the row itself.
//
// The properties are plain public members that the main window writes directly; they show at
// the next `redraw` (or paint). `redraw` also sets the row's height to `mh`.
class qvcue : public qvcanvas {
    Q_OBJECT

public:
    explicit qvcue(QWidget* parent = nullptr);

    bool lit = false;
    // Line height; change it through `setkh`, which also sets the text size.
    std::int32_t kh = 24;
    // Margin above the boxes and gap between them.
    std::int32_t kt = 5;
    // Black until the row opens.
    QColor litcolor{0, 0, 0};
    QColor offcolor{0, 0, 0};
    QString qnum;
    QString qin;
    QString qout;
    QString qchar;
    // Two lines joined by a carriage return and a line feed for a cue.
    QString qtext;
    // Set while the centred columns are drawn.
    bool jcenter = false;
    // Right edges of the first four boxes as the last redraw placed them: they tell which
    // column a click falls in.
    std::int32_t qnumright = 0;
    std::int32_t qinright = 0;
    std::int32_t qoutright = 0;
    std::int32_t qcharright = 0;
    // The row's height as the last redraw worked it out.
    std::int32_t mh = 0;
    bool iscue = true;
    // One text line per box; false wraps the character and text boxes by width.
    bool subtitle = true;

    // Run by the owning window once the row is created: font, colours and height.
    void Event_Open();
    // Empties the texts and unlights the row, then redraws it.
    void clear();
    void setkh(std::int32_t h);

    // The size of the row's text in pixels (0: the font's own default size).
    std::int32_t textsize() const { return textsize_; }

signals:
    void action();
    // Declared with the row's events; nothing raises it.
    void Untitled();

protected:
    // Places the columns and sets the row's height from what it holds.
    void arrange() override;
    // Arranges the row, then draws it.
    void compose() override;
    bool stale() const override { return !drawn_ || *drawn_ != look(); }
    void mousePressEvent(QMouseEvent* event) override;

private:
    using lookt =
        std::tuple<bool, std::int32_t, std::int32_t, QColor, QColor, QString, QString, QString,
                   QString, QString, bool, bool, QString, std::int32_t, QSize, qreal>;
    lookt look() const;
    // Height of one box of width w holding s.
    std::int32_t boxheight(std::int32_t w, const QString& s) const;
    void redrawk(QPainter& p, std::int32_t x, std::int32_t w, const QString& s);

    // The row's own drawing settings: the toolkit's default font until the row opens.
    QString textfont_ = QStringLiteral("System");
    std::int32_t textsize_ = 0;

    std::optional<lookt> drawn_;

    // Where arrange() put the boxes, for compose().
    struct columns {
        std::int32_t full = 0; // height of a cue row's boxes and picture
        std::int32_t g = 0;    // width of the green picture
        std::int32_t numx = 0, tcw = 0, inx = 0, outx = 0, charx = 0, textx = 0, textw = 0;
    };
    columns cols_;
};
