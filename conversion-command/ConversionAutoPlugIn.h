// The command object of the automation plug-in: one per loaded plug-in, made on the
// host's reload and deleted on its shutdown. It answers the command's messages (About and
// Do It), runs each conversion as one history state of the host, owns the profile-catalog
// machinery, the layer bookkeeping and the recorded parameters, and carries the linear
// ICC profiles that colour-mode changes go through.
#pragma once

#include "LayerProcessing.h"
#include "ScriptingParameters.h"

#include "HostSDK/AutomationPlugin.h"

#include <QObject>

#include <cstdint>

class AwsBucketDownloader;
class ProfileAliasData;
class ProfileCatalog;
class ProfileCatalogUpdater;
class QWidget;
class Vz4ProfileInfo;

// The result word of one conversion run: written by the suspend-history callback, read
// and reset to 0 by every Do It.
extern int32_t gError;

class ConversionAutoPlugIn : private QObject {
    Q_OBJECT

public:
    ConversionAutoPlugIn();
    ~ConversionAutoPlugIn() override;
    ConversionAutoPlugIn(const ConversionAutoPlugIn&) = delete;
    ConversionAutoPlugIn& operator=(const ConversionAutoPlugIn&) = delete;

    // One message of the host; a host error code. Nothing thrown below passes: a thrown
    // int is the result, anything else 'Parm'.
    int Main(const char* caller, const char* selector, AutomationMessage* message);

    // One conversion of the host's current document, run inside the history state of a
    // Do It: 0 after a conversion, -128 after a refusal or cancellation. Host errors of
    // the layer operations pass through as thrown ints.
    int Execute();

    // Copies each linear ICC profile that the system ICC profile folder lacks into it;
    // a profile that cannot be copied stays missing, without a report.
    static void CopyMissingIccProfiles();

private:
    int DoIt(AutomationMessage* message);
    // Shows the About box; accepted, it installs the linear profiles and downloads every
    // outdated profile of the catalog.
    void DoAbout();
    // Makes the downloader, the updater, the alias store and the catalog when they are
    // missing and synchronises the catalog files; false only when the synchronisation
    // failed and left no usable catalog files. After it succeeds the command works from
    // the catalog that downloads and follows the updates, even when an earlier run fell
    // back to an offline one.
    bool InitSyncAndLoadProfileCatalog();

    // The command parameter descriptor of the action parameters. Read fills
    // scriptingParameters afresh and answers the error of the 'Upcr' read; Use decides
    // whether they name a conversion profile that fits the document, putting what it
    // found into the profile; Write hands the host a new descriptor of them.
    int ReadScriptParameters();
    bool UseScriptParameters(Vz4ProfileInfo& profile);
    int WriteScriptParameters();

    LayerProcessing layerProcessing;
    ScriptingParameters scriptingParameters;
    // The Do It message's action parameters, borrowed while it is handled.
    ActionParameters* actionParameters = nullptr;
    // Qt children, made when the profile catalog is first set up. The catalog in use is
    // the online one (with the downloader, following the updates), or after a failed
    // synchronisation an offline one.
    ProfileCatalog* profileCatalog = nullptr;
    ProfileCatalog* onlineCatalog = nullptr;
    ProfileCatalogUpdater* profileCatalogUpdater = nullptr;
    ProfileAliasData* profileAliasData = nullptr;
    AwsBucketDownloader* awsBucketDownloader = nullptr;
    // The parent of every message box and dialog: none.
    QWidget* parentWidget = nullptr;
};
