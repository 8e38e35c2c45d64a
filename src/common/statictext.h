#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A label that keeps its text exactly as written (cue texts join their two lines with CR LF)
// and shows each line centred, one under the other, from the top of the control.
class statictext : public QWidget {
    Q_OBJECT

public:
    explicit statictext(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    // Font settings; a text size of 0 is the toolkit's default size.
    QString textfont;
    int textsize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textcolor{0, 0, 0};
    bool centred = true;

    // Applies changed font settings or colour.
    void refresh() { update(); }
    QFont font() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
