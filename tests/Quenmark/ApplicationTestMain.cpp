// Runs the application tests without a Qt application of its own: they decide themselves
// whether one exists. The logger is made once per process, so the process gets one
// isolated support folder and settings store, and its logger is made here, switched on.
#include "IsolatedFolders.h"

#include "Quenmark/Logger.h"
#include "Quenmark/PluginSettings.h"

#include <gtest/gtest.h>

// Each application that the tests create and delete leaks the screen of Qt 5.15's
// offscreen platform plug-in, read by LeakSanitizer when the sanitizers are built in.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Headless also when the binary runs by hand; the library's qt.conf names the host
    // bundle's plug-in folder, which a test has not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR);
    const orv::test::IsolatedFolders folders;
    PluginSettings().setValue("EnableLogging", true);
    Logger::WriteToLog("Application tests start");
    return RUN_ALL_TESTS();
}
