// The main of Quenmark's tests: widgets need one QApplication, made before any test runs.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Headless also when the binary runs by hand or while CTest lists its cases.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The library's qt.conf names the host bundle's plug-in folder, which a test has not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
