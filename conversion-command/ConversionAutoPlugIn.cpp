// The command object: its life, the dispatch of the command's messages with the
// translation of what is thrown below them, and the installation of the linear ICC profiles.
#include "ConversionAutoPlugIn.h"

#include "HostSuites.h"

#include "HostSDK/HostErrors.h"
#include "Quenmark/Environment.h"
#include "Quenmark/Logger.h"

#include <QFile>

namespace {

constexpr int kParm = static_cast<int>(FOUR_CHAR_ID("Parm"));

} // namespace

ConversionAutoPlugIn::ConversionAutoPlugIn() = default;

ConversionAutoPlugIn::~ConversionAutoPlugIn()
{
    Logger::WriteToLog(QStringLiteral("Dravelin Destructor"));
}

int ConversionAutoPlugIn::Main(const char* caller, const char* selector, AutomationMessage* message)
{
    gBasicSuite = message->basicSuite;
    gPluginRef = message->plugin;
    try {
        if (gBasicSuite->IsEqual(caller, kCallerActions) && gBasicSuite->IsEqual(selector, kSelectorDoIt))
            return DoIt(message);
        // About, Startup and every other message: nothing to do (the About dialog comes
        // with the profile catalog).
        return 0;
    } catch (int error) {
        return error;
    } catch (...) {
        return kParm;
    }
}

int ConversionAutoPlugIn::DoIt(AutomationMessage*)
{
    // This build carries no conversion run yet: the command refuses, as it refuses any run
    // it cannot do, rather than tell the host that it converted.
    Logger::WriteToLog(QStringLiteral("Dravelin DoIt: FAILED - no conversion run in this build"));
    return userCanceledErr;
}

void ConversionAutoPlugIn::CopyMissingIccProfiles()
{
    for (const QString& name : {QStringLiteral("ORV_RGB_linear.icc"), QStringLiteral("ORV_CMYK_linear.icc")}) {
        if (Environment::IccProfileExists(name))
            continue;
        const QString destination = Environment::CreateAbsolutPathInSystemIccProfileFolder(name);
        // A copy takes the resource's read-only permissions; an installed profile is the
        // user's to replace.
        if (QFile::copy(QStringLiteral(":/") + name, destination))
            QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}
