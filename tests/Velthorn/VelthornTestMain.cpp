// The main of the Velthorn tests. There is no Qt application: the plug-in brings up its
// own inside the host, as it must in the real one, and finds Qt's plug-ins by itself, so
// no Qt plug-in path comes from outside. The logger is made once per process: the
// process gets one support folder and settings store, and its log is switched on.
#include "VelthornTesting.h"

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "Quenmark/Logger.h"
#include "Quenmark/PluginSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Known leaks outside the project, read by LeakSanitizer when the sanitizers are built in:
// every application that the plug-in creates and deletes leaks the screen of Qt 5.15's
// offscreen platform; fontconfig keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases while building; that needs no folders.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const orv::test::TemporaryFolder process;
    for (const char* folder : {"home", "support", "config", "runtime"})
        std::filesystem::create_directories(process.Path() / folder);
    std::filesystem::permissions(process.Path() / "runtime", std::filesystem::perms::owner_all);
    const orv::test::ScopedEnvironment home("HOME", process.File("home").c_str());
    const orv::test::ScopedEnvironment support("ORV_SUPPORT_DIR", process.File("support").c_str());
    const orv::test::ScopedEnvironment config("XDG_CONFIG_HOME", process.File("config").c_str());
    const orv::test::ScopedEnvironment platformPlugins("QT_QPA_PLATFORM_PLUGIN_PATH", nullptr);
    const orv::test::ScopedEnvironment qtPlugins("QT_PLUGIN_PATH", nullptr);
    // Defaults: a runtime folder or platform given from outside is kept.
    setenv("XDG_RUNTIME_DIR", process.File("runtime").c_str(), 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    PluginSettings().setValue(QStringLiteral("EnableLogging"), true);
    Logger::WriteToLog(QStringLiteral("Velthorn tests start"));
    orv::test::SetLogFile(process.File("support/PsPluginLog.txt"));
    return RUN_ALL_TESTS();
}
