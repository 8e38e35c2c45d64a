#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QPushButton;
class qvkey;

// The timecode keypad: one timecode text edited digit by digit under a block cursor, stepped a
// frame at a time, reset, and handed back with "OK" or dropped with "Abort". One window for the
// whole process, hidden between uses and never closed, so its text carries over from one use to
// the next.
class keybd : public QDialog {
    Q_OBJECT

public:
    // The keypad, built (hidden) on first use.
    static keybd* instance();
    static keybd* existing();

    // What every caller does: preset the field when it has a start value, show the keypad
    // modally (the calling handler waits until it hides itself), and take the edited text when
    // the operator confirmed. Nothing when the operator aborted.
    static std::optional<QString> ask(const std::optional<QString>& start);

    qvkey* poz = nullptr;
    std::array<QPushButton*, 10> numk{};
    QPushButton* decpoz = nullptr;
    QPushButton* BevelButton4 = nullptr;
    QPushButton* incpoz = nullptr;
    QPushButton* BevelButton6 = nullptr;
    QPushButton* BevelButton7 = nullptr;
    qvkey* kabort = nullptr;
    qvkey* kok = nullptr;

    // True when the last showing ended with "OK" or Return.
    bool kvalid = true;
    // Character of the field's text that the next digit overwrites: 0, 1, 3, 4, 6, 7, 9 or 10.
    std::int32_t cursor = 0;
    // Frame-rate selector handed to the one-frame steps (which follow the module's own rate).
    std::uint8_t tcstd = 0;

    // Handlers.
    bool poz_KeyDown(const QString& key);
    void numk_Action(int index);
    bool numk_KeyDown(const QString& key);
    void decpoz_Action();
    bool decpoz_KeyDown(const QString& key);
    void BevelButton4_Action();
    bool BevelButton4_KeyDown(const QString& key);
    void incpoz_Action();
    bool incpoz_KeyDown(const QString& key);
    void BevelButton6_Action();
    void BevelButton7_Action();
    bool kabort_KeyDown(const QString& key);
    void kabort_action();
    void kok_action();

    void Event_Open();
    void Event_Activate();

    // Operations.
    void kdown(const QString& key);
    void addkey(const QString& k);
    void inckursor();
    void deckursor();
    void incpoz1();
    void decpoz1();

    // The text a key press stands for: the character of its code (Return 13, Escape 27, the
    // arrows 28 to 31, the digits, the numeric keypad's Enter 3); empty for every other key.
    static QString keytext(int key);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    keybd();
    void Layout();
    void CreateControls();
    // Ends the showing with this outcome.
    void finish(bool valid);
};
