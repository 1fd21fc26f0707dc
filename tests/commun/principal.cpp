// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program needs a QApplication: widgets and the UI-thread bridge
// only work once it exists, and it must live on the main thread. It gets the
// game's own look, as the game does.
#include "ui/style.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ui::preparer_apparence();
    QApplication app(argc, argv);
    ui::fixer_apparence();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
