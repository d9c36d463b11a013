// main() of the test programs that paint or show windows: offscreen, with the program's fonts.

#include "output/fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    masuwaku::installfontsubstitutes();
    return RUN_ALL_TESTS();
}
