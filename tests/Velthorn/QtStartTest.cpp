// Qt comes up inside the stand-in host from the plug-in's own Qt plug-in folder alone, in
// a process of its own, for the build tree and for the installed layout.
#include "TestPaths.h"
#include "VelthornTesting.h"

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the probe on the plug-in folder lib of the layout and checks what it reports.
void ExpectQtStartsFrom(const fs::path& layout)
{
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"), nullptr);
    ASSERT_EQ(std::getenv("QT_PLUGIN_PATH"), nullptr);
    const auto probe = orv::test::RunProgram(orv::test::ProgramPath("VelthornQtStartProbe"), {(layout / "lib").string()});
    ASSERT_EQ(probe.exitCode, 0) << probe.output << probe.errors;
    EXPECT_NE(probe.output.find("widget application: yes\n"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("platform: offscreen\n"), std::string::npos) << probe.output;
    const std::string prefix = "library path: ";
    std::vector<fs::path> paths;
    std::istringstream lines(probe.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            paths.push_back(fs::canonical(line.substr(prefix.size())));
    }
    EXPECT_EQ(paths, std::vector<fs::path>{fs::canonical(layout / "PlugIns")}) << probe.output;
}

TEST(QtStartInAProcessOfItsOwn, FromTheBuildTree)
{
    ExpectQtStartsFrom(VELTHORN_BUILD_DIR);
}

TEST(InstalledLayout, HoldsThePlugInItsScriptsAndTheQtPlugIns)
{
    const fs::path layout = VELTHORN_INSTALL_PREFIX;
    for (const char* file : {"lib/Velthorn.so", "lib/Velthorn.orvplugin", "lib/libQuenmark.so",
                             "lib/Plug-ins/GetSmartLayers.js", "lib/Plug-ins/GetLockedLayers.js",
                             "lib/Plug-ins/GetSelection.js", "lib/Plug-ins/GetDocumentPath.js",
                             "lib/Plug-ins/CloseDocument.js", "PlugIns/platforms/libqoffscreen.so"})
        EXPECT_TRUE(fs::exists(layout / file)) << file;
    EXPECT_TRUE(fs::is_directory(layout / "PlugIns/imageformats"));
    ExpectQtStartsFrom(layout);
}

} // namespace
