#pragma once

#include "cuelist/cuedata.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

class MenuBar1;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class qvcue;
class qvkey;
class qvpic;
class roundrect;

// The main window: the key panel, the heading row, 14 cue rows with their scroll bar, the
// menu bar, and the cue list with the position that it follows.
class Main : public QMainWindow {
    Q_OBJECT

public:
    // The one main window; built and opened (which runs the program's start-up) on first use.
    static Main* instance();
    // The open main window without creating one.
    static Main* existing();

    // The controls, by their names. Coordinates are those of `area`, the window's content
    // below the menu bar.
    QWidget* area = nullptr;
    std::array<qvcue*, 14> qvcue1{};
    roundrect* qvcuepanel = nullptr;
    QPushButton* kdelete = nullptr;
    QPushButton* ksplit = nullptr;
    qvkey* kedit = nullptr;
    QPushButton* Kgoin = nullptr;
    qvkey* tcout = nullptr;
    QPushButton* Kgoin1 = nullptr;
    QLineEdit* EditField1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    qvkey* tcin = nullptr;
    QComboBox* Popup1 = nullptr;
    qvkey* kscreen = nullptr;
    qvkey* ktest = nullptr;
    qvcue* headings = nullptr;
    qvpic* qvpic1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    roundrect* RoundRectangle1 = nullptr;
    qvkey* Mpoz = nullptr;
    std::array<qvkey*, 2> kcmd{};
    qvkey* klocate = nullptr;
    QTimer* Timer1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    qvkey* tcoffset = nullptr;
    MenuBar1* menubar = nullptr;

    // Window state.
    QString Textfont;
    QString flist;
    std::int32_t qsel = 0;
    std::int32_t llstart = 1;
    std::int32_t kt = 4;
    std::int32_t kh = 20;
    std::int32_t listtype = 9;
    QList<cuedata> qarray;
    std::int32_t kencoding = 0;
    std::int32_t pozfrms = 0;
    std::int32_t currentq = 0;

    // Position following.
    void updpoz(const QString& tc);
    QString updsline();
    void setqsel();
    void loadlist(std::int32_t a);
    void QVload(std::int32_t a);
    void setoffset(std::int32_t d);
    void lprev();
    void lnext();
    void ScrollBar1_ValueChanged();
    void Timer1_Action();
    void qvcue1_action(int index);

    // Keys.
    void kdelete_Action();
    void ksplit_Action();
    void kedit_action();
    void kscreen_action();
    void ktest_action();
    void kcmd_action(int index);
    void tcout_action();
    void tcin_action();
    void klocate_action();
    void tcoffset_action();

    // Imports and the text encoding.
    bool _ImportSRT_Action();
    bool _ImportQV_Action();
    bool _mencoding_Action(int index);
    void SRTimport();
    void QVimport();
    void setencoding(std::int32_t c);

    // Menus.
    void AddMenuHandlers();
    bool _OptionsTextDisplay_Action();
    bool _OptionsSelectMIDI_Action();

    // Layout.
    void setsize();
    // The scroll bar's maximum; a value below 0 (a list shorter than a page) is taken as 0.
    void setscrollmax(std::int32_t max);

    void Event_Open();
    void Event_Resized();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Main();
    void Layout();
    void CreateControls();
    // The In and Out keys' entry on the keypad.
    void tcentry(qvkey* k);
    bool closing_ = false;
};
