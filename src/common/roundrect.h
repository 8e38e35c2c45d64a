#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with rounded corners and an optional border: the key panels of the main
// window and the box behind the display's caption.
class roundrect : public QWidget {
    Q_OBJECT

public:
    explicit roundrect(QWidget* parent = nullptr);

    QColor fillcolor{255, 255, 255};
    QColor bordercolor{0, 0, 0};
    int borderwidth = 1;
    int ovalwidth = 16;
    int ovalheight = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
};
