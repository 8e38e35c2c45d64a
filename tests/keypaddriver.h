#pragma once

#include "display/keybd.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Drives the keypad through the modal showing that `action` opens: `script` runs inside that
// showing's own event loop once the keypad is the active window, and presses real keys and
// clicks real buttons. The result fails when the keypad did not come up within `action`, or
// when the script left it shown (it is then aborted, so the caller always gets its answer).
// The script never runs after `action` has returned: a keypad that never came up cannot drive
// a later test.
[[nodiscard]] inline ::testing::AssertionResult
onkeypad(const std::function<void()>& action, const std::function<void(keybd&)>& script) {
    bool reached = false;
    const char* fault = nullptr;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        keybd* k = keybd::existing();
        // The action may run other events before it shows the keypad: look again later.
        if (k == nullptr || !k->isVisible()) {
            start.start(10);
            return;
        }
        reached = true;
        if (!QTest::qWaitForWindowActive(k)) {
            fault = "the keypad is shown but never became the active window";
            k->kabort_action();
            return;
        }
        script(*k);
        if (k->isVisible()) {
            fault = "the script left the keypad shown";
            k->kabort_action();
        }
    });
    start.start(0);
    action();
    if (!reached)
        return ::testing::AssertionFailure() << "the keypad did not come up";
    if (fault != nullptr)
        return ::testing::AssertionFailure() << fault;
    return ::testing::AssertionSuccess();
}

// The same, for a showing that a mouse click on `key` opens.
[[nodiscard]] inline ::testing::AssertionResult
onkeypad(QWidget* key, const std::function<void(keybd&)>& script,
         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return onkeypad([key, modifiers] { QTest::mouseClick(key, Qt::LeftButton, modifiers); },
                    script);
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
