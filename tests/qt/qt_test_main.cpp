#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Whatever display the test runs under, the windows are drawn offscreen,
    // one screen pixel a window pixel, on a screen of 1920 × 1200.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CHOMPALOT_TEST_SCREEN, 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
