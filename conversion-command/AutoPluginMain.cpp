// The automation plug-in's entry point: brings Qt up inside the host, logs every message,
// and keeps the one command object from the host's reload to its shutdown.
#include "ConversionAutoPlugIn.h"

#include "HostCommon/PIUSuites.h"
#include "HostSDK/AutomationPlugin.h"
#include "Quenmark/Application.h"
#include "Quenmark/Logger.h"
#include "Quenmark/ModuleLoadPath.h"
#include "Tiderun/CommandCodes.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

// The Qt plug-ins that the plug-in brings lie in "PlugIns" beside the folder of the
// shared library, and Qt looks nowhere else.
void SetQtLibraryPath()
{
    QDir folder = orv::Kestrow::GetThisModuleLoadPath();
    folder.cdUp();
    folder.cd(QStringLiteral("PlugIns"));
    QCoreApplication::setLibraryPaths({folder.absolutePath()});
}

void LogCall(const QString& format, const char* caller, const char* selector)
{
    Logger::WriteToLog(format.arg(QStringLiteral("Dravelin"), QString::fromLatin1(caller), QString::fromLatin1(selector)));
}

} // namespace

extern "C" __attribute__((visibility("default"))) SuiteError AutoPluginMain(const char* caller, const char* selector,
                                                                            AutomationMessage* message)
{
    static QApplication* theApp = nullptr;
    static std::unique_ptr<ConversionAutoPlugIn> ourApp;

    Logger::WriteToLog(QStringLiteral(" "));
    LogCall(QStringLiteral("%1 Call Start - Caller %2 Selector %3"), caller, selector);
    SuiteError result = 0;
    try {
        // Without a basic suite no message can even be told apart.
        if (!message || !message->basicSuite || !message->basicSuite->IsEqual) {
            result = CommandCodes::kParm;
        } else if (message->basicSuite->IsEqual(caller, kCallerAccess)) {
            if (message->basicSuite->IsEqual(selector, kSelectorReload)) {
                SetQtLibraryPath();
                // Set at every reload: once the application exists (another plug-in of the
                // suite may have made it), Qt still takes the second, and only warns that
                // the first comes too late to count.
                QCoreApplication::setAttribute(Qt::AA_PluginApplication);
                QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
                if (!theApp)
                    theApp = Application::GetApplication();
                // Making the application adds the host program's folder: ours stays the only one.
                SetQtLibraryPath();
                if (!ourApp)
                    ourApp = std::make_unique<ConversionAutoPlugIn>();
            } else if (message->basicSuite->IsEqual(selector, kSelectorUnload)) {
                // Only the reference this plug-in took is given back.
                if (theApp)
                    Application::DeleteApplication();
                theApp = nullptr;
            }
        } else if (message->basicSuite->IsEqual(caller, kCallerInterface) &&
                   message->basicSuite->IsEqual(selector, kSelectorShutdown)) {
            ourApp.reset();
            PIUSuitesRelease();
        } else if (ourApp) {
            result = ourApp->Main(caller, selector, message);
        }
    } catch (...) {
        // Nothing may pass the entry point: the host cannot take an exception.
        result = CommandCodes::kParm;
    }
    LogCall(QStringLiteral("%1 Call End   - Caller %2 Selector %3"), caller, selector);
    return result;
}
