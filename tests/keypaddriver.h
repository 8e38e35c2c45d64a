#pragma once

#include "display/keybd.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// Drives the keypad through its next modal showing: `script` runs inside the showing's own event
// loop once the keypad is the active window, and presses real keys and clicks real buttons. A
// script that leaves the keypad shown fails the test; the keypad is then aborted, so the caller
// always gets its answer.
inline void onkeypad(std::function<void(keybd&)> script) {
    QTimer::singleShot(0, qApp, [script = std::move(script)] {
        keybd* k = keybd::existing();
        if (k == nullptr || !k->isVisible() || !QTest::qWaitForWindowActive(k)) {
            ADD_FAILURE() << "the keypad is not shown and active";
            if (k != nullptr)
                k->kabort_action();
            return;
        }
        script(*k);
        if (k->isVisible()) {
            ADD_FAILURE() << "the keypad is still shown";
            k->kabort_action();
        }
    });
}

// A key pressed on the keyboard while the keypad is the active window: it goes where the
// window system would send it, to the widget with the focus.
inline void press(keybd& k, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(k.windowHandle(), key, modifiers);
}

// Digits typed on the keyboard.
inline void type(keybd& k, const char* digits) {
    for (const char* c = digits; *c != '\0'; ++c)
        press(k, static_cast<Qt::Key>(Qt::Key_0 + (*c - '0')));
}

// Presses "OK" with the mouse: a showing that confirms its text as it stands.
inline void confirm(keybd& k) {
    QTest::mouseClick(k.kok, Qt::LeftButton);
}
