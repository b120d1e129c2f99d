// The per-layer conversion run of LayerProcessing: the colour-mode moves through the linear
// profiles, the work list of the conversion case, one play of the conversion filter per
// layer, the restores, and the target ICC profile.
#include "LayerProcessing.h"

#include "PhotoShopHelper.h"

#include "HostSDK/ActionControlSuite.h"

#include <QProgressDialog>

#include <stdexcept>
#include <string>

bool LayerProcessing::ExecuteFilter(ConversionMode mode, ConversionCase conversionCase, Vz4ProfileInfo& profile,
                                    bool replaceIcc, bool processHidden, bool processLocked)
{
    QProgressDialog progress(tr("Converting image ... "), QString(), 0, 100);
    SetUpProgressDialog(progress, 1000);
    const std::string targetIcc = profile.GetTargetIcc().GetInternalName().toUtf8().toStdString();

    // The filter converts CMYK pixels only: an RGB document goes into CMYK first.
    if (conversionCase == CaseRgbToCmyk)
        MoveIntoCmyk(targetIcc);
    SetupLockedLayers();
    CheckLockTable();
    // The whole layer goes to RGB, not the part a marquee holds.
    if (conversionCase == CaseCmykToRgb)
        PhotoShopHelper::DeselectMarquee();
    maxProcessLayers = WorkList(conversionCase, processHidden, processLocked);

    int step = 0;
    progress.setMaximum(static_cast<int>(selectedLayers.size() + maxProcessLayers.size()) + layerCount + 1);
    if (maxProcessLayers.empty()) {
        RestoreAll(step, progress);
        return false;
    }
    for (const int layer : maxProcessLayers) {
        // Selecting a layer shows it: the host filters no hidden layer. A failing step
        // costs this layer, not the run.
        if (isFlat)
            PhotoShopHelper::SelectAllNativeImageChannels();
        else
            PhotoShopHelper::SelectLayerByIndex(layer, false);
        PhotoShopHelper::UnLockLayer(layer);
        if (conversionCase == CaseCmykToRgb && Contains(smartFilterLayers, layer))
            PhotoShopHelper::RasterizeLayer(layer);
        PhotoShopHelper::ExecuteConversionFilter(mode, conversionCase, profile);
        progress.setValue(++step);
    }
    RestoreAll(step, progress);

    if (conversionCase == CaseCmykToRgb) {
        Check(PhotoShopHelper::ConvertCMYK2RGB());
        AssignTargetIcc(targetIcc);
    } else if (conversionCase == CaseCmykToCmyk && replaceIcc) {
        AssignTargetIcc(targetIcc);
    }
    return true;
}

void LayerProcessing::MoveIntoCmyk(const std::string& targetIcc)
{
    // Smart filters do not survive the colour-mode change.
    for (const int layer : maxProcessLayers) {
        if (Contains(smartFilterLayers, layer))
            PhotoShopHelper::RasterizeLayer(layer);
    }
    Check(PhotoShopHelper::ConvertRGB2CMYK());
    Check(PhotoShopHelper::GetNumberOfLayers(layerCount));
    Check(PhotoShopHelper::HasBackgroundLayer(hasBackground));
    Check(PhotoShopHelper::GetVisibleLayers(visibleLayers));
    InitMaxNumberOfProcessLayers();
    SetupSmartFilterLayers();
    AssignTargetIcc(targetIcc);
}

void LayerProcessing::CheckLockTable() const
{
    // Without a record for every layer the locks could not be put back after the loop:
    // the run stops here, before any layer is selected, unlocked or filtered.
    if (layerLocks.size() < static_cast<size_t>(layerCount) + 1)
        throw std::out_of_range("the lock table holds " + std::to_string(layerLocks.size()) + " records for " +
                                std::to_string(layerCount + 1) + " layer indices");
}

std::vector<int32_t> LayerProcessing::WorkList(ConversionCase conversionCase, bool processHidden,
                                               bool processLocked) const
{
    if (conversionCase != CaseCmykToCmyk)
        return maxProcessLayers;
    if (processLocked)
        return processLayers;
    std::vector<int32_t> work;
    for (size_t entry = 0; entry < processLayers.size(); ++entry) {
        const int32_t layer = processLayers[entry];
        // The background layer goes first and unchecked: a host reports it locked by its
        // nature. Any other first entry is checked like the rest, so that a locked or
        // hidden layer the user selected is not converted against the options.
        if (entry == 0 && hasBackground && layer == 0) {
            work.push_back(layer);
            continue;
        }
        if (!processHidden && !Contains(visibleLayers, layer))
            continue;
        const Locks locks = layerLocks.at(static_cast<size_t>(layer));
        if (IsLockSet(locks.all) || IsLockSet(locks.composite))
            continue;
        work.push_back(layer);
    }
    return work;
}

void LayerProcessing::RestoreAll(int& step, QProgressDialog& progress)
{
    RestoreLayerLocks(step, progress);
    RestoreLayerSelection(step, progress);
    RestoreLayerVisibility(step, progress);
}

void LayerProcessing::AssignTargetIcc(const std::string& targetIcc)
{
    if (PhotoShopHelper::AssignICCProfile(targetIcc, playOptionSilent) == 0)
        return;
    Check(PhotoShopHelper::AssignICCProfile(targetIcc, playOptionSilent));
}
