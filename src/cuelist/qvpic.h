#pragma once

#include <QImage>
#include <QWidget>

// The green picture panel of the main window.
class qvpic : public QWidget {
    Q_OBJECT

public:
    explicit qvpic(QWidget* parent = nullptr);

    void redraw();
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void compose();

    QImage picture_;
};
