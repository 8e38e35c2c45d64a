#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

// The text display options window: how the display window shows the caption. Every change goes
// to the display at once and into the settings store. One at a time; the operator may close it,
// and the next use builds a fresh one that applies the stored settings again.
class Options : public QWidget {
    Q_OBJECT

public:
    // The open options window, created (laid out, opened and shown) when there is none.
    static Options* instance();
    // The open window without creating one (nullptr when there is none).
    static Options* existing();

    // The controls, by their names, at their window coordinates. All but BevelButton1 belong to
    // the tab panel's first page.
    QTabWidget* TabPanel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QScrollBar* text_top = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    std::array<QRadioButton*, 2> rb1{};
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* text_bgnd = nullptr;
    QCheckBox* text_italic = nullptr;
    QCheckBox* text_bold = nullptr;
    QPushButton* fgcolor = nullptr;
    QPushButton* bgcolor = nullptr;
    QLabel* StaticText3 = nullptr;
    QComboBox* text_font = nullptr;
    QLabel* StaticText2 = nullptr;
    QScrollBar* text_size = nullptr;
    QPushButton* BevelButton1 = nullptr;

    // Handlers. Each runs when the operator changes its control and when the program sets a
    // control to a new value, which is how the stored settings reach the display.
    void text_top_ValueChanged();
    void text_bold_Action();
    void fgcolor_Action();
    void text_italic_Action();
    void text_bgnd_Action();
    void text_font_Change();
    void bgcolor_Action();
    void text_size_ValueChanged();
    void rb1_Action(int index);
    void BevelButton1_Action();

    void Event_Open();
    // Applies the stored position, which the open handler leaves out, and the size, style, font
    // and text colour once more. Run once at start-up, right after the settings are loaded.
    void readconfig();

private:
    Options();
    void Layout();
    void CreateControls();
    // Sets the size bar to the stored size.
    void settextsize();

    QButtonGroup* rb1group_ = nullptr;
    QList<QWidget*> firstpage_;
    // Whether a size has reached the display from this window.
    bool sizeapplied_ = false;
};
