// Runs GoogleTest inside a Qt application on the offscreen platform, with the
// game's font substitutions, so that tests draw and lay out as the game does.
#include "QtDrawing.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    drawing::InstallFontSubstitutions();
    return RUN_ALL_TESTS();
}
