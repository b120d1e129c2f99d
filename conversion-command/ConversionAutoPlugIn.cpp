// The command object: its life, the dispatch of the command's messages with the
// translation of what is thrown below them, the Do It as one history state of the host,
// the About command and the installation of the linear ICC profiles.
#include "ConversionAutoPlugIn.h"

#include "HostObject.h"
#include "HostSuites.h"
#include "ProfileCatalog.h"

#include "Quenmark/AboutDialog.h"
#include "Quenmark/Environment.h"
#include "Quenmark/Logger.h"
#include "Tiderun/CommandCodes.h"

#include <QFile>

int32_t gError = 0;

namespace {

void Check(HostError error)
{
    if (error != 0)
        throw static_cast<int>(error);
}

} // namespace

// The suspend-history callback: the host runs it on the target document, and what the run
// does becomes one history state. Nothing thrown may reach the host.
static int32_t Execute(void* data)
{
    if (!data) {
        gError = CommandCodes::kParm;
        return gError;
    }
    try {
        gError = static_cast<ConversionAutoPlugIn*>(data)->Execute();
    } catch (int error) {
        gError = error;
    } catch (...) {
        gError = CommandCodes::kFbar;
    }
    return gError;
}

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
        if (gBasicSuite->IsEqual(caller, kCallerInterface) && gBasicSuite->IsEqual(selector, kSelectorAbout)) {
            DoAbout();
            return 0;
        }
        if (gBasicSuite->IsEqual(caller, kCallerActions) && gBasicSuite->IsEqual(selector, kSelectorDoIt))
            return DoIt(message);
        return 0;
    } catch (int error) {
        return error;
    } catch (...) {
        return CommandCodes::kParm;
    }
}

int ConversionAutoPlugIn::DoIt(AutomationMessage* message)
{
    OwnedReference document;
    Check(document.Make());
    // Acquired before there is a name to release, so that its release cannot fail.
    ZStringSuite();
    OwnedZString name;
    Check(UIHooksSuite()->GetPluginName(message->plugin, name.Receive()));

    // Borrowed for this message only.
    struct Borrowed {
        ActionParameters*& parameters;
        ~Borrowed() { parameters = nullptr; }
    } borrowed{actionParameters};
    actionParameters = message->actionParameters;
    Check(ReadScriptParameters());

    Check(ReferenceSuite()->PutEnumerated(document.get(), FOUR_CHAR_ID("Dcmn"), FOUR_CHAR_ID("Ordn"),
                                          FOUR_CHAR_ID("Trgt")));
    const HostError suspended = ControlSuite()->SuspendHistory(document.get(), &::Execute, this, name.get());

    int32_t result = gError;
    gError = 0;
    // A history state that the host did not open ran nothing: that is no success.
    if (result == 0)
        result = suspended;
    return result;
}

void ConversionAutoPlugIn::DoAbout()
{
    InitSyncAndLoadProfileCatalog();
    AboutDialog about(nullptr, tr("ORV Dravelin"), true);
    if (about.exec() != QDialog::Accepted)
        return;
    CopyMissingIccProfiles();
    if (profileCatalog)
        profileCatalog->DownloadAllLatestProfileVersionsIfPossible();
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
