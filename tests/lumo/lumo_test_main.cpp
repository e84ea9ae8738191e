// SPDX-License-Identifier: GPL-3.0-or-later
// The tests of the viewer channel and lumo: an application object on the offscreen platform
// unless told otherwise, which the lumo processes they start inherit.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
