// The download tests need a Qt application for the network access and the progress
// dialog, and a settings store of their own.
#include "TemporaryFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The leak checker's known exceptions, read by it when the sanitizers are built in:
// fontconfig keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    orv::test::TemporaryFolder configHome;
    setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", configHome.Path().c_str(), 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORMS_DIR, 0);
    // Never deleted: Qt 5.15's offscreen platform loses its screen objects when the
    // application goes, which the leak checker would report against every test run.
    new QApplication(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
