// Loads the automation plug-in "ORV Dravelin" that the description files of a folder name
// into the stand-in host, in a process of its own and without a Qt application of its own,
// and reports how Qt came up: whether there is a widget application, its platform and its
// library paths, one line each. Usage: velthorn-qt-start-probe PLUGIN_FOLDER
#include "Host/AutomationPlugin.h"
#include "Host/Workspace.h"

#include <QApplication>

#include <exception>
#include <iostream>

// Every application deleted leaks the screen of Qt 5.15's offscreen platform, read by
// LeakSanitizer when the sanitizers are built in.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: velthorn-qt-start-probe PLUGIN_FOLDER\n";
        return 2;
    }
    try {
        orv::Host::Workspace workspace(orv::Host::WorkspaceOptions{argv[1], {}});
        const auto* description = workspace.FindPlugin(orv::Host::PluginKind::Automation, "ORV Dravelin");
        if (!description) {
            std::cerr << "no description of ORV Dravelin in " << argv[1] << "\n";
            return 1;
        }
        const orv::Host::AutomationPlugin plugin(*description);
        std::cout << "widget application: " << (qobject_cast<QApplication*>(QCoreApplication::instance()) ? "yes" : "no")
                  << "\nplatform: " << QGuiApplication::platformName().toStdString() << "\n";
        for (const QString& path : QCoreApplication::libraryPaths())
            std::cout << "library path: " << path.toStdString() << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
