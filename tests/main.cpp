/*
 * Runs every test headless in the program's font, with an empty fake MIDI system installed before
 * the first test.
 */
#include "fakemididriver.h"
#include "headless.h"

#include "platform/toolkit.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    useheadlessdefaults();
    QApplication app(argc, argv);
    toolkit::setapplicationfont();
    installfakemidi(std::make_shared<fakemidi>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
