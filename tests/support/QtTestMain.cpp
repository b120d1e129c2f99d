// The main of every test binary that needs a Qt application: headless, with a settings
// store and runtime folder of its own, and Qt's own platform plug-ins (the shared
// library's built-in qt.conf names the plug-in folder of an installed suite instead).
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Known leaks outside the project, read by LeakSanitizer when the sanitizers are built in:
// fontconfig keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases while building; that needs no application.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    orv::test::TemporaryFolder home;
    const orv::test::ScopedEnvironment config("XDG_CONFIG_HOME", home.Path().c_str());
    // Defaults: a runtime folder or plug-in folder given from outside is kept.
    setenv("XDG_RUNTIME_DIR", home.Path().c_str(), 0);
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR, 0);
    // Never deleted: Qt 5.15's offscreen platform drops its screen objects without
    // freeing them when the application goes; reachable through qApp, nothing leaks.
    new QApplication(argc, argv);
    return RUN_ALL_TESTS();
}
