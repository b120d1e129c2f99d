// The plug-in's only way of reading and changing the host document: static operations
// that build action descriptors, references and lists, play one host event or get one
// host object, and answer the host's error code.
//
// Results: 0 for success, else the error of the first host call that failed (later keys
// are not put, the event is not played), or the program's own 'Parm' and 'fbar'. The
// yes/no queries answer false for every failure. A suite that cannot be acquired is no
// result: its acquisition throws the host's error as an int. Every host object made or
// handed over is freed before an operation returns.
//
// Layer indices: 0 the background layer (only when the document has one), 1 to N the
// other layers, N the document's layer count 'NmbL'. Texts towards the host are UTF-8.
#pragma once

#include "ConversionMode.h"
#include "Locks.h"
#include "RenderingIntent.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class PhotoShopHelper {
public:
    PhotoShopHelper() = delete;

    // Document queries.
    static int GetNumberOfLayers(int& count);
    static bool IsLayerVisible(int index);
    static bool IsAdjustmentLayer(int index);
    // A layer-section start or end.
    static bool IsGroupLayer(int index);
    // Bottom and right bounds both exactly 0.
    static bool IsEmptyLayer(int index);
    static bool IsEffectLayer(int index);
    static int HasBackgroundLayer(bool& has);
    static int GetVisibleLayers(std::vector<int>& visible);
    // Channels 1 to channelCount; a name longer than 255 bytes is 'Parm'.
    static int GetVisibleChannelNames(int channelCount, std::vector<std::string>& names);
    // Zeros and an empty name before anything is read; 'Parm' when the mode is no colour mode.
    static int GetDocumentInfo(uint32_t& imageMode, int& channelCount, int& bitDepth, std::string& iccProfileName,
                               int& documentId);
    static int GetImageFileName(std::string& name);

    // Layer selection, visibility, locks and rasterising.
    static int SelectLayerByIndex(int index, bool addToSelection);
    static int DeselectLayerByIndex(int index);
    static int SelectAllLayers();
    static int DeselectAllLayers();
    static int ShowLayer(int index);
    static int HideLayer(int index);
    static int ShowAllSelectedLayers();
    static int HideAllSelectedLayers();
    static int SetLayerVisibility(int index, bool visible);
    static int RasterizeLayer(int index);
    // Selects the layer alone first, so that afterwards it is the only selected layer and visible.
    static int SetLayerLock(int index, bool lock, Locks locks);
    // Without a specific flag the layer is locked fully.
    static int LockLayer(int index, Locks locks);
    static int UnLockLayer(int index);
    static int GetSelectedLayers(std::vector<int>& selected);
    // Finds the selection by what showing and hiding the selected layers changes, then
    // puts every layer's visibility back.
    static int GetSelectedLayersIndirect(std::vector<int>& selected);

    // Colour profiles, proof set-up, channels and marquee; profiles are named by their
    // description. A failed assignment is played once more with play option 0; the first
    // error is the result.
    static int AssignICCProfile(const std::string& profileName, int playOption);
    static int ConvertToProfile(const std::string& profileName);
    // Between RGB and CMYK through the linear ICC profiles, which carry the stored values over.
    static int ConvertRGB2CMYK();
    static int ConvertCMYK2RGB();
    static int DeselectMarquee();
    static int SelectMarquee(int top, int left, int bottom, int right);
    // 'fbar' for a document that is neither RGB nor CMYK.
    static int SelectAllNativeImageChannels();
    static int ExportIccProfile(const std::string& name);
    // An empty name sets up the proof for "Preview_1stDot".
    static int ExecuteProofPreview(const std::string& profileName, bool paperWhite);
    static int SetCustomProofParameters(bool preserve, bool paperWhite, bool inkBlack, RenderingIntent intent,
                                        bool blackPointCompensation);

    // The conversion filter command, document scripts and document operations.
    static int ExecuteConversionFilter(ConversionMode mode, ConversionCase conversionCase, Vz4ProfileInfo& profile);
    // The first-dot adjustment.
    static int ExecuteConversionFilter(double kValue, bool kFlag, double cMin, bool cFlag, double mMin, bool mFlag,
                                       double yMin, bool yFlag, bool keepPaper);
    // Whether the filter can work on the document; host errors are thrown as int.
    static bool ExecuteConversionFilterCheck();
    // Returns after the script has run to its end.
    static int PlayAdobeScript(const std::string& scriptPath);
    static int DuplicateDocument(const std::string& name);
    static int CropImage();
    static int SaveImageAs(const std::string& path, int documentId);
    static int CloseDocument();
    static int OpenDocument(const std::string& path);
};
