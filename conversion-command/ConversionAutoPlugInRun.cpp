// The command run of ConversionAutoPlugIn: the profile catalog's set-up and
// synchronisation, then one conversion of the current document, step by step with its
// messages to the user and its log lines. Every refusal returns -128 at once and records
// nothing.
#include "ConversionAutoPlugIn.h"

#include "PhotoShopHelper.h"
#include "PlugInDialog.h"
#include "ProfileCatalog.h"
#include "ProfileCatalogUpdater.h"

#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/HostErrors.h"
#include "Quenmark/AwsBucketDownloader.h"
#include "Quenmark/Environment.h"
#include "Quenmark/Logger.h"
#include "Quenmark/PluginSettings.h"
#include "Quenmark/ProfileAliasData.h"
#include "Quenmark/Vz4ProfileInfo.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

void Log(const char* message)
{
    Logger::WriteToLog(QString::fromLatin1(message));
}

} // namespace

// Each object is tested for on its own and kept once made, so a run after a failed one continues
// with what exists. The downloader comes first because the updater and the online catalog are both
// handed its pointer.
bool ConversionAutoPlugIn::InitSyncAndLoadProfileCatalog()
{
    if (!awsBucketDownloader)
        awsBucketDownloader = new AwsBucketDownloader(this);
    if (!profileCatalogUpdater)
        profileCatalogUpdater = new ProfileCatalogUpdater(awsBucketDownloader, this);
    // A failed synchronisation is tolerated as long as the updater still finds the catalog files
    // valid. On the false return `profileCatalog` keeps its previous value, which may be null;
    // Execute then puts an offline catalog there, while DoAbout tests the pointer.
    if (!profileCatalogUpdater->Synchronize() && !profileCatalogUpdater->IsProfileCatalogValid())
        return false;
    if (!profileAliasData) {
        profileAliasData = new ProfileAliasData(this);
        // Connected only where the object is made: connecting on every run would add a further
        // connection each time, and one signal would then call the slot repeatedly.
        connect(profileCatalogUpdater, &ProfileCatalogUpdater::ProfileCatalogChanged, profileAliasData,
                &ProfileAliasData::slotUpdateContent);
    }
    if (!onlineCatalog) {
        onlineCatalog = new ProfileCatalog(awsBucketDownloader, this);
        connect(profileCatalogUpdater, &ProfileCatalogUpdater::ProfileCatalogChanged, onlineCatalog,
                &ProfileCatalog::slotUpdateContent);
    }
    // Assigned on every success, not just when the catalog is made, because an earlier run may
    // have left an offline catalog here.
    profileCatalog = onlineCatalog;
    return true;
}

int ConversionAutoPlugIn::Execute()
{
    const QString title = tr("ORV Dravelin");
    Log("Dravelin Execute Start");
    // A setting that was never stored counts as on. It does not decide whether synchronisation is
    // tried, only whether its failure ends the run.
    const bool useOnLine = PluginSettings().value(QStringLiteral("UseOnLine"), true).toBool();

    if (!InitSyncAndLoadProfileCatalog()) {
        // The local catalog files, whatever is left of them. The online catalog stays for
        // the runs whose synchronisation succeeds; this one stays a child until the
        // command object goes.
        profileCatalog = new ProfileCatalog(nullptr, this);
        // With the setting off, the run goes on with the offline catalog just made.
        if (useOnLine) {
            QMessageBox::information(
                parentWidget, title,
                tr("ORV Dravelin data could not be downloaded. Please check internet and firewall settings."),
                QMessageBox::Ok);
            Log("Dravelin InitSyncAndLoadProfileCatalog: FAILED");
            return userCanceledErr;
        }
    }
    Log("Dravelin InitSyncAndLoadProfileCatalog: Done");

    CopyMissingIccProfiles();
    Log("Dravelin CopyMissingIccProfiles: Done");

    // Has to precede the checks below and UseScriptParameters, as they all ask `layerProcessing`
    // about the document.
    layerProcessing.Initialize(title, true);
    Log("Dravelin LayerProcessing - Init: Done");

    // Past this check an image that is not RGB is CMYK. UseScriptParameters relies on that when it
    // compares the profile's direction with IsImageRgb alone.
    if (!layerProcessing.IsImageRgb() && !layerProcessing.IsImageCmyk()) {
        QMessageBox::information(parentWidget, title, tr("ORV Dravelin only supports RGB or CMYK images."),
                                 QMessageBox::Ok);
        Log("Dravelin IsRGB/IsCMYK: FAILED");
        return userCanceledErr;
    }
    if (!layerProcessing.IsSupportedBitDepth()) {
        QMessageBox::information(parentWidget, title, tr("ORV Dravelin only supports 8 and 16 bit images."),
                                 QMessageBox::Ok);
        Log("Dravelin IsSupportedBitDepth: FAILED");
        return userCanceledErr;
    }
    if (!layerProcessing.IsLayerSelectionValid()) {
        QMessageBox::information(parentWidget, title,
                                 tr("Conversion of adjustment and empty layers is not supported. Please select at "
                                    "least one layer for conversion."),
                                 QMessageBox::Close);
        Log("Dravelin IsLayerSelectionValid: FAILED");
        return userCanceledErr;
    }
    // Left to right: the selection script runs first, whatever the layers are.
    if (layerProcessing.IsMarqueeSelected() && !layerProcessing.SmartFilterLayers().empty() &&
        layerProcessing.GetNumberofSelectedLayers() >= 2) {
        // Two selected layers are needed for this refusal: a single selected layer with a Smart
        // Filter goes on to the conversion.
        QMessageBox::warning(parentWidget, title,
                             tr("At least one of the layers in your selection has a Smart Filter. Layers with "
                                "Smart Filters have to be converted separately. Please deselect all layers with "
                                "Smart Filters and convert these in a separate step."),
                             QMessageBox::Close);
        Log("Dravelin SmartLayerCheck: FAILED");
        return userCanceledErr;
    }

    Vz4ProfileInfo profile;
    // `profile` may be filled even when the answer is false, for instance by a recorded profile of
    // the wrong direction. It is not used then: either the dialog replaces it or the run ends.
    const bool usable = UseScriptParameters(profile);
    Log("Dravelin GetScriptParams: Done");

    // Without action parameters there is nothing recorded to play: the user chooses.
    const int32_t playOption = actionParameters ? actionParameters->playInfo : playOptionDisplay;
    // playOptionDisplay opens the dialog even over usable parameters; playOptionDisplayWhenNeeded
    // opens it only when they are unusable. With any other value no dialog appears, and unusable
    // parameters end the run just below.
    const bool showDialog = playOption == playOptionDisplay || (playOption == playOptionDisplayWhenNeeded && !usable);
    if (!showDialog && !usable)
        return userCanceledErr;

    if (showDialog) {
        QString documentIcc = layerProcessing.GetIccProfileName(true);
        // The alias store is still missing if no synchronisation has succeeded yet and the run
        // continues offline; the document's own profile name is then used as it is.
        if (profileAliasData)
            documentIcc = profileAliasData->GetSubstitutionName(documentIcc);
        PlugInDialog dialog(parentWidget, profileCatalog, documentIcc, scriptingParameters,
                            layerProcessing.IsImageRgb(), layerProcessing.AreAllLayersSelected());
        if (dialog.exec() != QDialog::Accepted) {
            Log("Dravelin Execute Finished - Dialog Cancelled");
            return userCanceledErr;
        }
        Log("Dravelin Dialog Closed");
        profile = dialog.GetConversionValue();
        // Set for a custom profile as well: UseScriptParameters rejects parameters without a file
        // name before it looks at the path.
        scriptingParameters.profileFileName = profile.GetFileName();
        // Emptied for a catalog profile, because a path that is not empty wins on playback
        // whatever the flag says. An old path left here would be played in place of the profile
        // chosen now.
        scriptingParameters.customProfilePath = dialog.IsCustomProfile() ? profile.GetFilePath() : QString();
        scriptingParameters.useCustomProfile = dialog.IsCustomProfile();
        // These two display names are written to the host's descriptor, but ReadScriptParameters
        // does not read them back; playback finds the profile by file name or path.
        scriptingParameters.sourceIccName = profile.GetSourceIcc().GetDisplayName();
        scriptingParameters.targetIccName = profile.GetTargetIcc().GetDisplayName();
        // From here on the run takes its options from `scriptingParameters`, so a dialog run and a
        // playback share the code below.
        scriptingParameters.replaceIcc = dialog.ShouldReplaceAssignedIccProfile();
        scriptingParameters.processHidden = dialog.ShouldProcessHiddenLayers();
        scriptingParameters.processLocked = dialog.ShouldProcessLockedLayers();
        scriptingParameters.applyToProofColors = dialog.ShouldApplyToProofColors();
    }

    Log("Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Start");
    // `profileCatalog` is set on every path that gets here, online or offline. The call's outcome
    // is not looked at; the file check that follows decides whether the run can go on.
    profileCatalog->DownloadLatestProfileVersionIfRequiredAndPossible(profile);
    Log("Dravelin DownloadLatestProfileVersionIfRequiredAndPossible Done");

    // This also stops a profile whose path names a folder.
    if (!QFileInfo(profile.GetFilePath()).isFile()) {
        QMessageBox::critical(parentWidget, title,
                              tr("Unable to download profile from server. Conversion cannot be performed."),
                              QMessageBox::Ok);
        Log("Dravelin Execute profile exists FAILED");
        return userCanceledErr;
    }
    // A failure here is only reported; the conversion still runs.
    if (!Environment::WriteIccToSystemProfileFolder(profile))
        QMessageBox::information(parentWidget, title, tr("Target Icc File Missing."), QMessageBox::Ok);

    Log("Dravelin ExecuteFilter Start");
    // A false result means that no layer was processed. A host error thrown as an int leaves
    // Execute at this point, so neither the proof preview nor the recording below takes place.
    if (!layerProcessing.ExecuteFilter(ConversionModeConvert, profile.GetCase(), profile, scriptingParameters.replaceIcc,
                                       scriptingParameters.processHidden, scriptingParameters.processLocked)) {
        QMessageBox::information(parentWidget, title, tr("No layers were selected for processing."),
                                 QMessageBox::Ok);
        Log("Dravelin Execute userCanceledErr");
        return userCanceledErr;
    }
    Log("Dravelin ExecuteFilter Finished");

    if (scriptingParameters.applyToProofColors)
        PhotoShopHelper::ExecuteProofPreview(profile.GetTargetIcc().GetInternalName().toUtf8().toStdString(), true);
    // The result is dropped on purpose of the return value: the layers are already converted, so
    // parameters that could not be recorded do not turn the run into an error.
    WriteScriptParameters();
    Log("Dravelin Execute Finished");
    return 0;
}
