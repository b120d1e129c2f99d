// The bookkeeping of LayerProcessing: reading the document, the convertibility rule, the
// document checks, the document-script readers and the restores after a run.
#include "LayerProcessing.h"

#include "DocumentScript.h"
#include "PhotoShopHelper.h"
#include "ScriptResultFiles.h"

#include "HostSDK/HostTypes.h"

#include <QProgressDialog>

#include <algorithm>

namespace {

// Each colour mode has one code per depth, so a mode test must accept both. An imageMode outside
// these four counts as neither RGB nor CMYK.
constexpr uint32_t kRgb8 = FOUR_CHAR_ID("RGBC");
constexpr uint32_t kRgb16 = FOUR_CHAR_ID("RGBF");
constexpr uint32_t kCmyk8 = FOUR_CHAR_ID("ECMY");
constexpr uint32_t kCmyk16 = FOUR_CHAR_ID("CMSF");

} // namespace

LayerProcessing::LayerProcessing() = default;

void LayerProcessing::SetUpProgressDialog(QProgressDialog& progress, int minimumDuration)
{
    // CustomizeWindowHint switches off the default title bar hints, so the title and close button
    // have to be named.
    progress.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    progress.setWindowTitle(tr("Progress"));
    progress.setMinimumWidth(500);
    progress.setMinimumDuration(minimumDuration);
    // The host's thread is busy with the run: only a modal dialog takes its turn at each
    // step, to paint itself.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setValue(0);
}

void LayerProcessing::Check(int error)
{
    // Zero is success; any other code leaves as an int, so a handler has to catch int.
    if (error != 0)
        throw error;
}

bool LayerProcessing::Contains(const std::vector<int32_t>& indices, int32_t index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

void LayerProcessing::Initialize(const QString& title, bool showProgress)
{
    QProgressDialog progress(tr("Initialising %1... ").arg(title), QString(), 0, 6);
    if (showProgress)
        SetUpProgressDialog(progress, 1500);
    const auto step = [&](int value) {
        if (showProgress)
            progress.setValue(value);
    };

    // Layer count and background come first because FirstIndex and the layer loops below depend on
    // them. A failed Check throws at once and leaves the members after it with their earlier
    // values.
    Check(PhotoShopHelper::GetNumberOfLayers(layerCount));
    Check(PhotoShopHelper::HasBackgroundLayer(hasBackground));
    Check(PhotoShopHelper::GetDocumentInfo(imageMode, channelCount, bitDepth, iccProfileName, documentId));
    step(1);
    InitMaxNumberOfProcessLayers();
    step(2);
    Check(PhotoShopHelper::GetVisibleLayers(visibleLayers));
    step(3);
    Check(PhotoShopHelper::GetSelectedLayers(selectedLayers));
    step(4);
    // Needs selectedLayers from the step before: an empty selection means that the whole document
    // is walked.
    InitializeProcessLayers();
    step(5);
    SetupSmartFilterLayers();
    step(6);
}

void LayerProcessing::InitMaxNumberOfProcessLayers()
{
    maxProcessLayers.clear();
    maxProcessLayerCount = 0;
    isFlat = false;
    // The background alone is the whole document, and it is not asked about.
    if (layerCount == 0 && hasBackground) {
        // Only the background exists, so the list is {0} and the count 1, whatever
        // LayerIsValidProcessLayer would answer.
        isFlat = true;
        maxProcessLayerCount = 1;
        maxProcessLayers = {0};
        return;
    }
    // The upper bound is inclusive: with layerCount 3 this asks about 0 to 3 when there is a
    // background, and 1 to 3 otherwise.
    for (int index = FirstIndex(); index <= layerCount; ++index) {
        if (LayerIsValidProcessLayer(index)) {
            ++maxProcessLayerCount;
            maxProcessLayers.push_back(index);
        }
    }
}

void LayerProcessing::InsertIntoProcessLayersIfValid(int index)
{
    if (LayerIsValidProcessLayer(index))
        processLayers.push_back(index);
}

void LayerProcessing::InitializeProcessLayers()
{
    processLayers.clear();
    if (selectedLayers.empty()) {
        for (int index = FirstIndex(); index <= layerCount; ++index)
            InsertIntoProcessLayersIfValid(index);
    } else {
        // Keeps the order of selectedLayers, which WorkList relies on when it looks at the first
        // entry.
        for (int index : selectedLayers)
            InsertIntoProcessLayersIfValid(index);
    }
}

bool LayerProcessing::LayerIsValidProcessLayer(int index) const
{
    // Effects make even a layer without pixels worth converting; the host is asked in
    // this order and no further than the first answer that decides.
    if (PhotoShopHelper::IsEffectLayer(index))
        return true;
    // A group or adjustment layer with effects was accepted above, so these tests turn away only
    // layers without effects.
    return !PhotoShopHelper::IsAdjustmentLayer(index) && !PhotoShopHelper::IsGroupLayer(index) &&
           !PhotoShopHelper::IsEmptyLayer(index);
}

bool LayerProcessing::IsSupportedBitDepth() const
{
    return bitDepth == 8 || bitDepth == 16;
}

bool LayerProcessing::IsLayerSelectionValid() const
{
    // With only a plain group selected, selectedLayers has one entry and processLayers none, so
    // the answer is false.
    return selectedLayers.empty() || !processLayers.empty();
}

bool LayerProcessing::AreAllLayersSelected() const
{
    // Compares counts, not members: 3 convertible layers selected out of 5 gives false.
    // ExecuteFilter later replaces maxProcessLayers with its work list but not this count, so the
    // two can differ after a run.
    return static_cast<int32_t>(processLayers.size()) == maxProcessLayerCount;
}

bool LayerProcessing::IsImageRgb() const
{
    return imageMode == kRgb8 || imageMode == kRgb16;
}

bool LayerProcessing::IsImageCmyk() const
{
    return imageMode == kCmyk8 || imageMode == kCmyk16;
}

QString LayerProcessing::GetIccProfileName(bool useDefault) const
{
    const QString name = QString::fromStdString(iccProfileName);
    // The document's own name wins even when useDefault is set; without useDefault an empty name
    // is returned as it is.
    if (!name.isEmpty() || !useDefault)
        return name;
    if (IsImageCmyk())
        return QStringLiteral("ISO Coated v2 (ECI)");
    if (IsImageRgb())
        return QStringLiteral("sRGB IEC61966-2.1");
    // Other colour modes have no default, so callers can get an empty name even with useDefault.
    return {};
}

int LayerProcessing::GetNumberofSelectedLayers() const
{
    return static_cast<int>(selectedLayers.size());
}

int LayerProcessing::GetNumberofSelectedSmartLayers() const
{
    // Counts what the last script reading listed; selectedLayers is not consulted here.
    return static_cast<int>(smartFilterLayers.size());
}

int LayerProcessing::GetDocumentID() const
{
    return documentId;
}

void LayerProcessing::RestoreLayerSelection(int& step, QProgressDialog& progress)
{
    // Clears what the run left selected before the user's layers are selected again one by one.
    Check(PhotoShopHelper::DeselectAllLayers());
    // A flat document keeps no layer selected: its run selects the background only to
    // unlock it.
    if (isFlat)
        return;
    for (int index : selectedLayers) {
        PhotoShopHelper::SelectLayerByIndex(index, true);
        progress.setValue(++step);
    }
}

void LayerProcessing::RestoreLayerVisibility(int& step, QProgressDialog& progress)
{
    for (int index = FirstIndex(); index <= layerCount; ++index) {
        // Sets hidden layers as well as visible ones, because selecting a layer during the run
        // shows it. For the same reason RestoreAll calls this after the selection is restored.
        PhotoShopHelper::SetLayerVisibility(index, Contains(visibleLayers, index));
        progress.setValue(++step);
    }
}

void LayerProcessing::RestoreLayerLocks(int& step, QProgressDialog& progress)
{
    for (int index = FirstIndex(); index <= layerCount; ++index) {
        // The table is indexed by layer index, so slot 0 must exist even without a background:
        // layerCount 3 needs 4 records.
        const Locks locks = layerLocks.at(static_cast<size_t>(index));
        if (IsLockSet(locks.composite) || IsLockSet(locks.all) || IsLockSet(locks.transparency) ||
            IsLockSet(locks.position))
            PhotoShopHelper::LockLayer(index, locks);
        progress.setValue(++step);
    }
}

void LayerProcessing::SetupSmartFilterLayers()
{
    // Emptied before the script plays, so an exception on the way leaves no entries from an
    // earlier reading.
    smartFilterLayers.clear();
    // hasBackground must already describe the current document; MoveIntoCmyk reads it again before
    // calling this.
    smartFilterLayers = ScriptResultFiles::SmartFilterLayers(
        DocumentScript::RunAndRead(QStringLiteral("GetSmartLayers.js"), QStringLiteral("SmartLayers.txt")), hasBackground);
}

void LayerProcessing::SetupLockedLayers()
{
    layerLocks.clear();
    // The lock script may learn the number of layers from this file; a failed count is 0.
    int count = 0;
    PhotoShopHelper::GetNumberOfLayers(count);
    // Must be written before the script plays. The result is ignored, so the script plays even
    // when the file could not be made.
    DocumentScript::WriteExchangeFile(QStringLiteral("TotalLayers.txt"), QString::number(count));
    layerLocks = ScriptResultFiles::LayerLocks(
        DocumentScript::RunAndRead(QStringLiteral("GetLockedLayers.js"), QStringLiteral("LockedLayers.txt")), hasBackground);
}

bool LayerProcessing::IsMarqueeSelected() const
{
    // Nothing is cached: each call plays the script again and asks about the selection of that
    // moment.
    return ScriptResultFiles::HasSelection(
        DocumentScript::RunAndRead(QStringLiteral("GetSelection.js"), QStringLiteral("IsSelection.txt")));
}

QString LayerProcessing::GetDocumentPath() const
{
    return ScriptResultFiles::DocumentPath(
        DocumentScript::RunAndRead(QStringLiteral("GetDocumentPath.js"), QStringLiteral("DocumentPath.txt")));
}

void LayerProcessing::CloseDocument() const
{
    // No result is read, so the caller does not learn whether the document closed, and the
    // bookkeeping keeps its old values.
    DocumentScript::Run(QStringLiteral("CloseDocument.js"));
}
