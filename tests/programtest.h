#pragma once

// The program started in a temporary folder, with its message boxes and quit requests kept
// rather than shown or carried out: the base of the tests that drive the main window and the
// ports window together.
#include "cuelist/Main.h"
#include "midi/midiio.h"
#include "platform/toolkit.h"
#include "testutil.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <utility>

class programtest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::testseams().messagebox = [this](const QString& t) { boxes << t; };
        toolkit::testseams().quit = [this](int code) { quits << code; };
    }
    void TearDown() override { closewindows(); }

    // Writes a settings file holding these pairs, then starts the program.
    void start(const QList<std::pair<QString, QString>>& settings = {}) {
        writesettings(folder.file(QStringLiteral("parlent.ini")), settings);
        m = Main::instance();
        w = midiio::existing();
        ASSERT_NE(w, nullptr);
    }

    // The message boxes shown so far, for a failure's message.
    std::string boxtext() const { return boxes.join(QLatin1Char('|')).toStdString(); }

    tempappfolder folder;
    QStringList boxes;
    QList<int> quits;
    Main* m = nullptr;
    midiio* w = nullptr;
};
