// The main of Quenmark's tests: widgets need one QApplication, made before any test runs.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases while building; that needs no application.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Headless also when the binary runs by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The library's qt.conf names the host bundle's plug-in folder, which a test has not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
