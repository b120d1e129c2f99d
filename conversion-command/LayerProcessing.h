// The command's bookkeeping of the host's current document for one run: colour mode,
// depth, ICC profile name and the layers, with which of them are selected, visible,
// convertible, locked or carry smart filters. It answers the command's document checks,
// reads what only the document scripts can tell, converts the chosen layers one by one
// through the conversion filter, and puts locks, selection and visibility back.
//
// Layer indices are the host's: 0 the background layer (only when the document has one),
// 1 to layerCount the others. Host errors are thrown as int.
#pragma once

#include "ConversionMode.h"
#include "Locks.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QProgressDialog;

class LayerProcessing : public QObject {
    Q_OBJECT

public:
    LayerProcessing();

    // Reads the document, behind a progress dialog that shows itself only when showProgress
    // is true and the reading takes long.
    void Initialize(const QString& title, bool showProgress);
    // Rebuilds the list of all convertible layers and whether the document is flat.
    void InitMaxNumberOfProcessLayers();
    void InsertIntoProcessLayersIfValid(int index);
    // Rebuilds processLayers as Initialize does.
    void InitializeProcessLayers();
    // A layer with layer effects, or else one that is no adjustment, group or empty layer.
    bool LayerIsValidProcessLayer(int index) const;

    // The document checks.
    bool IsSupportedBitDepth() const;
    // Nothing is selected, or something convertible is.
    bool IsLayerSelectionValid() const;
    bool AreAllLayersSelected() const;
    bool IsImageRgb() const;
    bool IsImageCmyk() const;
    // The document's ICC profile name; when it has none and useDefault is set, the usual
    // profile of its colour mode.
    QString GetIccProfileName(bool useDefault) const;
    int GetNumberofSelectedLayers() const;
    int GetNumberofSelectedSmartLayers() const;
    int GetDocumentID() const;

    // Put the state of Initialize back; each counts its steps into step and shows them.
    // A flat document's background gets back its visibility and locks, and no layer
    // stays selected.
    void RestoreLayerSelection(int& step, QProgressDialog& progress);
    void RestoreLayerVisibility(int& step, QProgressDialog& progress);
    // Needs a lock record for every layer index: std::out_of_range otherwise.
    void RestoreLayerLocks(int& step, QProgressDialog& progress);

    // The document scripts. Whatever a script leaves out stays out: no file, no entries.
    void SetupSmartFilterLayers();
    void SetupLockedLayers();
    bool IsMarqueeSelected() const;
    QString GetDocumentPath() const;
    void CloseDocument() const;

    // Converts the layers of the work list the conversion case gives through the
    // conversion filter, with the colour-mode moves through the linear profiles and the
    // target ICC profile assigned as the case needs; locks, selection and visibility are
    // put back. False when the work list was empty. A lock table without a record for
    // every layer index ends the run with std::out_of_range before any layer is touched.
    bool ExecuteFilter(ConversionMode mode, ConversionCase conversionCase, Vz4ProfileInfo& profile, bool replaceIcc,
                       bool processHidden, bool processLocked);

    // What the bookkeeping holds.
    const std::vector<int32_t>& SelectedLayers() const { return selectedLayers; }
    const std::vector<int32_t>& VisibleLayers() const { return visibleLayers; }
    const std::vector<Locks>& LayerLocks() const { return layerLocks; }
    const std::vector<int32_t>& ProcessLayers() const { return processLayers; }
    const std::vector<int32_t>& MaxProcessLayers() const { return maxProcessLayers; }
    const std::vector<int32_t>& SmartFilterLayers() const { return smartFilterLayers; }
    int32_t LayerCount() const { return layerCount; }
    int32_t MaxProcessLayerCount() const { return maxProcessLayerCount; }
    bool HasBackground() const { return hasBackground; }
    bool IsFlat() const { return isFlat; }

private:
    // The common look of the progress dialogs: a modal dialog with a title and close
    // button, titled "Progress", at least 500 wide, shown once the work takes minimumDuration.
    static void SetUpProgressDialog(QProgressDialog& progress, int minimumDuration);
    static void Check(int error);
    static bool Contains(const std::vector<int32_t>& indices, int32_t index);
    // The lowest layer index.
    int FirstIndex() const { return hasBackground ? 0 : 1; }

    // The steps of ExecuteFilter.
    void MoveIntoCmyk(const std::string& targetIcc);
    void CheckLockTable() const;
    std::vector<int32_t> WorkList(ConversionCase conversionCase, bool processHidden, bool processLocked) const;
    void RestoreAll(int& step, QProgressDialog& progress);
    static void AssignTargetIcc(const std::string& targetIcc);

    std::vector<int32_t> selectedLayers;
    std::vector<int32_t> visibleLayers;
    // Position in the table = layer index.
    std::vector<Locks> layerLocks;
    std::vector<int32_t> processLayers;
    std::vector<int32_t> maxProcessLayers;
    std::vector<int32_t> smartFilterLayers;
    uint32_t imageMode = 0;
    int32_t layerCount = 0;
    // Read, not used.
    int32_t channelCount = 0;
    int32_t bitDepth = 0;
    int32_t documentId = 0;
    int32_t maxProcessLayerCount = 0;
    bool hasBackground = false;
    bool isFlat = false;
    // UTF-8; empty when the document has no profile.
    std::string iccProfileName;
};
