// One QApplication for every window test. The tests run offscreen, also
// when ctest lists them without the test environment.
#include <gtest/gtest.h>

#include <QApplication>

#include "WindowPlacer.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Windows open where the program puts them.
    mivo::WindowPlacer placer;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
