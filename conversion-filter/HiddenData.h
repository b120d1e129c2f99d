// The filter object: the conversion filter's state from one call of the host to the next,
// above all the colour engine, which is kept while profile, direction and depth stay the
// same, and everything the filter does at the host's selectors.
#pragma once

#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/FilterRecord.h"
#include "HostSDK/HostTypes.h"
#include "Tiderun/CommandCodes.h"
#include "TileConversions.h"
#include "VZEngine/Engine/VZEngine.h"

#include <cstdint>
#include <memory>
#include <string>

class HiddenData {
public:
    HiddenData() = default;
    HiddenData(const HiddenData&) = delete;
    HiddenData& operator=(const HiddenData&) = delete;

    // One call of the host: dispatches the selector and turns every failure into the
    // host's result code (the error text goes into the record's errorString).
    void Main(int16_t selector, FilterRecord* filterRecord, intptr_t* data, int16_t* result);

    void DoAbout();
    void DoParameters();
    // Asks for no buffer space and lowers maxSpace to what two tiles of 256 x 256 need.
    void DoPrepare();
    // Reads the command and runs it: all pixel work is done here.
    void DoStart();
    // Asks for no more rectangles, which ends the filter.
    void DoContinue();
    // Writes the reply.
    void DoFinish();

    void ReadScriptParameters();
    void DoCommand();
    void WriteScriptParameters();

    bool IsRGB() const;
    bool IsCMYK() const;

    // The length byte, then at most 255 bytes of the text; no terminating zero.
    static void ConvertToPascalStr255(const char* text, unsigned char (*out)[256]);
    static void ConvertToPascalStr255(std::string text, unsigned char (*out)[256]);

    // Builds the engine for the current profile path, conversion and depth unless it stands
    // built for them; throws a profile message as a character string.
    void InitializeVZEngine();
    // Convert the whole target layer; throw a host result code as an int, or a character string.
    void DoRgbToCmykConversionFilter();
    void DoCmykToRgbConversionFilter();
    void DoCmykToCmykConversionFilter();

    // Drops or raises every ink's tones up to its percentage; throws a host result code as an int.
    void DoFirstDotAdjustment();
    // Fill one ink's table; both read keepPaper.
    void FillLutChannel8(unsigned char* table, int entries, double percent, bool raise) const;
    void FillLutChannel16(unsigned short* table, int entries, double percent, bool raise) const;

private:
    // Clears what the previous run read from its descriptor.
    void ClearScriptParameters();
    // The keys of the command's descriptor into the fields; stops at the first missing key
    // with its status.
    void ReadKeys(const ActionDescriptorProcs& suite, DescriptorRef descriptor);
    // Throws filterBadMode unless the document is CMYK.
    void RequireCMYK() const;
    // The CMYK test, the engine for the current profile, then every tile through the
    // conversion made for the document's depth.
    void ConvertLayer(TileConversion (*makeTileConversion)(const orv::VZEngine::Engine::VZEngine&, int));

    FilterRecord* filterRecord = nullptr;
    int16_t lastError = 0;
    FourCharID command = CommandCodes::kNoCommand;
    FourCharID conversion = 0;
    FourCharID status = CommandCodes::kStatusOK;
    FourCharID conversionMode = 0;
    // Read and kept; nothing uses it.
    std::string profileFolder;
    std::string profilePath;
    double kValue = 0;
    double cMin = 0;
    double mMin = 0;
    double yMin = 0;
    bool kFlag = false;
    bool cFlag = false;
    bool mFlag = false;
    bool yFlag = false;
    bool keepPaper = false;
    std::unique_ptr<orv::VZEngine::Engine::VZEngine> engine;
    std::string loadedProfilePath;
    uint32_t loadedConversion = 0;
    int32_t loadedDepth = 0;
};
