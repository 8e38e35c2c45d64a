#pragma once

#include "common/qvcanvas.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

// The drawn key of every window: a caption on a rounded, filled box with a black outline, unlit
// or lit, with an optional block cursor under one character of a timecode caption. The key
// decides nothing: its window handles `action` and sets the caption, the state and the colours.
//
// The properties are plain public members. Writing one directly draws nothing; it shows at the
// key's next paint or redraw. The setters redraw only when they change something (but
// `setcolor`, which always redraws).
class qvkey : public qvcanvas {
    Q_OBJECT

public:
    explicit qvkey(QWidget* parent = nullptr);

    // The values with which a window places a key, in place of the class defaults: light green
    // when lit, the system font in bold, the caption "Caption", `deltay` -5 and the given text
    // size (which the key's `Event_Open` replaces from its height anyway). Call it right after
    // creating the key, before sizing it and running `Event_Open`.
    static void placed(qvkey& k, std::int32_t textsize);

    QColor litcolor{0, 255, 64};
    QColor offcolor{208, 208, 208};
    bool lit = false;
    QString caption = QStringLiteral("Caption");
    // "System" stands for the toolkit's general system font; any other name goes through the
    // toolkit's font matching.
    QString Textfont = QStringLiteral("tahoma");
    QColor TextLitcolor{0, 0, 0};
    QColor TextOffColor{0, 0, 0};
    // Caption size. The key's arithmetic treats it as pixels (the caption's vertical placement
    // adds half of it to a pixel position), so the font is given this many pixels; 0 or less
    // leaves the font's own default size.
    std::int32_t textsize = 12;
    bool Bold = true;
    bool underline = false;
    bool Italic = false;
    // Vertical shift of the caption; every redraw sets it again from the height.
    std::int32_t deltay = -5;
    bool highlight = false;
    // Character under the block cursor, in an 11-character timecode layout; not bounded here.
    std::int32_t kursor = 0;
    std::int32_t Tag = 0;

    // Run by the owning window once the key is created and sized: the text size follows the
    // height.
    void Event_Open();

    // Composes the key anew from its properties and schedules it onto the screen.
    void setcaption(const QString& text);
    void setlit(bool on);
    void setcolor(const QString& name);
    void setkursor(std::int32_t i);
    void setheight(std::int32_t h);
    void tag2caption();
    void settag(std::int32_t n);
    void settagnum(std::int32_t n);

signals:
    void action();

protected:
    void arrange() override;
    void compose() override;
    bool stale() const override { return !drawn_ || *drawn_ != look(); }
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Everything the picture is composed from.
    using lookt = std::tuple<QColor, QColor, bool, QString, QString, QColor, QColor, std::int32_t,
                             bool, bool, bool, bool, std::int32_t, QSize, qreal>;
    lookt look() const;

    std::optional<lookt> drawn_;
};
