// The filter object: selector dispatch and error translation, the command's descriptor
// and reply, the document tests, the engine set-up and the operations on the target layer.
#include "HiddenData.h"

#include "ColorTypes/Colorant.h"
#include "HostCommon/AutoSuite.h"
#include "HostCommon/FilterRects.h"
#include "HostSDK/HostErrors.h"
#include "Tiderun/CommandCodes.h"
#include "TileLoop.h"
#include "VZEngine/Engine/Caching.h"
#include "VZEngine/Engine/VZEngineConfig.h"
#include "VZEngine/Exception.h"
#include "VZEngine/Profile/VZFile.h"

#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using namespace CommandCodes;
using orv::VZEngine::Engine::VZEngine;
namespace Colorant = orv::ColorTypes::Colorant;

// A failed call of the descriptor suite: Main answers -1 for it, without error text.
struct DescriptorSuiteFailure {};

// The descriptor suite for one reading or reply. AutoSuite throws the host's error or
// 'Parm' as an int, which Main would hand on as the result cut to 16 bits; a suite that
// cannot be had fails like any other descriptor-suite call.
class DescriptorSuite : public AutoSuite<ActionDescriptorProcs> {
public:
    explicit DescriptorSuite(const FilterRecord* record)
    try : AutoSuite(record->basicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion) {
    } catch (int) {
        throw DescriptorSuiteFailure{};
    }
};

struct DescriptorFree {
    const ActionDescriptorProcs* suite;
    void operator()(DescriptorRef descriptor) const { suite->Free(descriptor); }
};
// Frees the descriptor when reading or replying stops early; the normal path frees it
// itself, so that a failing Free is seen.
using DescriptorOwner = std::unique_ptr<ActionDescriptorOpaque, DescriptorFree>;

void Check(HostError result, int16_t& lastError)
{
    lastError = result;
    if (result != noErr)
        throw DescriptorSuiteFailure{};
}

// The getters of one descriptor, each call's result kept in lastError.
class DescriptorReader {
public:
    DescriptorReader(const ActionDescriptorProcs& suite, DescriptorRef descriptor, int16_t& lastError)
        : _suite(suite), _descriptor(descriptor), _lastError(lastError)
    {
    }

    bool HasKey(DescriptorKeyID key) const
    {
        HostBoolean has = 0;
        Check(_suite.HasKey(_descriptor, key, &has), _lastError);
        return has != 0;
    }

    FourCharID GetEnumerated(DescriptorKeyID key) const
    {
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID value = 0;
        Check(_suite.GetEnumerated(_descriptor, key, &type, &value), _lastError);
        return value;
    }

    double GetFloat(DescriptorKeyID key) const
    {
        double value = 0;
        Check(_suite.GetFloat(_descriptor, key, &value), _lastError);
        return value;
    }

    // Cleared before the key is read, set only when the descriptor says true.
    void GetBoolean(DescriptorKeyID key, bool& flag) const
    {
        flag = false;
        HostBoolean value = 0;
        Check(_suite.GetBoolean(_descriptor, key, &value), _lastError);
        flag = value != 0;
    }

    std::string GetString(DescriptorKeyID key) const
    {
        uint32_t length = 0;
        Check(_suite.GetStringLength(_descriptor, key, &length), _lastError);
        std::string text(size_t{length} + 1, '\0');
        Check(_suite.GetString(_descriptor, key, text.data(), length + 1), _lastError);
        text.resize(length);
        return text;
    }

private:
    const ActionDescriptorProcs& _suite;
    DescriptorRef _descriptor;
    int16_t& _lastError;
};

// Non-empty, and every channel of one of the types, enabled and a target.
bool TargetChannelsAre(const DocumentInfo* info, int16_t firstType, int16_t lastType)
{
    const ChannelDescription* channel = info ? info->targetCompositeChannels : nullptr;
    if (!channel)
        return false;
    for (; channel; channel = channel->next) {
        if (channel->channelType < firstType || channel->channelType > lastType || !channel->enabled ||
            !channel->target)
            return false;
    }
    return true;
}

bool IsSupportedColorantList(const Colorant::List& colorants)
{
    return colorants == Colorant::CMY || colorants == Colorant::RGB || colorants == Colorant::CMYK;
}

int16_t ReportText(const char* text, FilterRecord* record)
{
    if (record && record->errorString)
        HiddenData::ConvertToPascalStr255(text, record->errorString);
    return errReportString;
}

// The engine's texts reach the host byte by byte: each character cut to its low byte.
std::string Narrow(const std::wstring& text)
{
    std::string narrow(text.size(), '\0');
    std::transform(text.begin(), text.end(), narrow.begin(),
                   [](wchar_t c) { return static_cast<char>(static_cast<uint32_t>(c) & 0xFFu); });
    return narrow;
}

// Percentages outside 0 to 100 are taken as the nearest end; a non-number as 0, no change.
double ClampPercent(double percent)
{
    return std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
}

// The last table entry that the fill reaches: ((entries - 1) / 100) * percent in double
// precision, division first, rounded half away from zero.
long long FillEnd(int entries, double percent)
{
    return static_cast<long long>(std::round((entries - 1) / 100.0 * percent));
}

template <typename Sample>
FirstDotTables<Sample> IdentityTables(size_t entries)
{
    FirstDotTables<Sample> tables;
    for (std::vector<Sample>& table : tables) {
        table.resize(entries);
        std::iota(table.begin(), table.end(), Sample{0});
    }
    return tables;
}

} // namespace

void HiddenData::Main(int16_t selector, FilterRecord* record, intptr_t*, int16_t* result)
{
    if (!result)
        return;
    // About hands over the about record in place of the filter record; nothing reads it.
    filterRecord = selector == filterSelectorAbout ? nullptr : record;
    try {
        if (filterRecord)
            UseBigDocumentCoordinates(filterRecord);
        const bool needsRecord = selector >= filterSelectorPrepare && selector <= filterSelectorFinish;
        if (needsRecord && !filterRecord)
            throw static_cast<int>(filterBadParameters);
        switch (selector) {
        case filterSelectorAbout:
            DoAbout();
            break;
        case filterSelectorParameters:
            DoParameters();
            break;
        case filterSelectorPrepare:
            DoPrepare();
            break;
        case filterSelectorStart:
            DoStart();
            break;
        case filterSelectorContinue:
            DoContinue();
            break;
        case filterSelectorFinish:
            DoFinish();
            break;
        default:
            break;
        }
    } catch (const char* message) {
        *result = ReportText(message, filterRecord);
    } catch (const orv::VZEngine::Exception& exception) {
        // Making the text allocates; nothing may leave the entry point.
        try {
            *result = ReportText(Narrow(exception.GetType()).c_str(), filterRecord);
        } catch (...) {
            *result = -1;
        }
    } catch (int error) {
        // Only the host's own codes are thrown as int: filterBadParameters, filterBadMode,
        // userCanceledErr and advanceState's errors, all 16-bit.
        *result = static_cast<int16_t>(error);
    } catch (...) {
        *result = -1;
    }
}

void HiddenData::DoAbout() {}

void HiddenData::DoParameters() {}

void HiddenData::DoPrepare()
{
    filterRecord->bufferSpace = 0;
    const HostRect32 area = GetFilterRect(filterRecord);
    const int64_t width = std::clamp<int64_t>(int64_t{area.right} - area.left, 0, 256);
    const int64_t height = std::clamp<int64_t>(int64_t{area.bottom} - area.top, 0, 256);
    const int64_t planes = int64_t{filterRecord->planes} + (filterRecord->maskData ? 1 : 0);
    const int64_t need = 2 * width * height * std::max<int64_t>(planes, 0);
    if (filterRecord->maxSpace > need)
        filterRecord->maxSpace = static_cast<int32_t>(need);
}

void HiddenData::DoStart()
{
    // Each run answers for its own descriptor alone: nothing an earlier run read is used or
    // answered again, and a descriptor with a key missing converts nothing.
    ClearScriptParameters();
    status = kStatusOK;
    ReadScriptParameters();
    if (status == kStatusOK)
        DoCommand();
}

void HiddenData::DoContinue()
{
    const HostRect32 none{0, 0, 0, 0};
    SetInRect(filterRecord, none);
    SetOutRect(filterRecord, none);
    SetMaskRect(filterRecord, none);
}

void HiddenData::DoFinish()
{
    WriteScriptParameters();
}

void HiddenData::ClearScriptParameters()
{
    command = kNoCommand;
    conversion = 0;
    conversionMode = 0;
    profileFolder.clear();
    profilePath.clear();
    kValue = cMin = mMin = yMin = 0;
    kFlag = cFlag = mFlag = yFlag = keepPaper = false;
}

void HiddenData::ReadScriptParameters()
{
    const DescriptorParameters* parameters = filterRecord->descriptorParameters;
    // Run without a descriptor, the filter has no command to read.
    if (!parameters || !parameters->descriptor) {
        status = kStatusNoCommand;
        return;
    }
    const DescriptorSuite suite(filterRecord);
    DescriptorRef descriptor = nullptr;
    Check(suite->HandleToDescriptor(parameters->descriptor, &descriptor), lastError);
    DescriptorOwner owner(descriptor, DescriptorFree{suite.get()});
    ReadKeys(*suite.get(), descriptor);
    Check(suite->Free(owner.release()), lastError);
}

void HiddenData::ReadKeys(const ActionDescriptorProcs& suite, DescriptorRef descriptor)
{
    const DescriptorReader reader(suite, descriptor, lastError);
    if (!reader.HasKey(kCommandKey)) {
        status = kStatusNoCommand;
        return;
    }
    command = reader.GetEnumerated(kCommandKey);
    if (command == kInfo)
        return;
    if (command != kWrite) {
        status = kStatusUnknownCommand;
        return;
    }

    if (!reader.HasKey(kConversionModeKey)) {
        status = kStatusNoConversionMode;
        return;
    }
    conversionMode = reader.GetEnumerated(kConversionModeKey);
    if (conversionMode == kFirstDotAdjustment) {
        // Read without testing for presence: a first-dot descriptor always holds them all.
        kValue = reader.GetFloat(kBlackPercentKey);
        reader.GetBoolean(kBlackRaiseKey, kFlag);
        cMin = reader.GetFloat(kCyanPercentKey);
        reader.GetBoolean(kCyanRaiseKey, cFlag);
        mMin = reader.GetFloat(kMagentaPercentKey);
        reader.GetBoolean(kMagentaRaiseKey, mFlag);
        yMin = reader.GetFloat(kYellowPercentKey);
        reader.GetBoolean(kYellowRaiseKey, yFlag);
        reader.GetBoolean(kKeepPaperKey, keepPaper);
        return;
    }

    if (!reader.HasKey(kProfilePathKey)) {
        status = kStatusNoProfilePath;
        return;
    }
    profilePath = reader.GetString(kProfilePathKey);
    if (!reader.HasKey(kProfileFolderKey)) {
        status = kStatusNoProfileFolder;
        return;
    }
    profileFolder = reader.GetString(kProfileFolderKey);
    if (!reader.HasKey(kConversionKey)) {
        status = kStatusNoConversion;
        return;
    }
    conversion = reader.GetEnumerated(kConversionKey);
}

void HiddenData::DoCommand()
{
    if (command == kInfo) {
        status = IsRGB() || IsCMYK() ? kStatusOK : kStatusNotRgbOrCmyk;
    } else if (command == kWrite) {
        if (conversionMode == kFirstDotAdjustment)
            DoFirstDotAdjustment();
        else if (conversion == kCmykToCmyk)
            DoCmykToCmykConversionFilter();
        else if (conversion == kCmykToRgb)
            DoCmykToRgbConversionFilter();
        else if (conversion == kRgbToCmyk)
            DoRgbToCmykConversionFilter();
    } else {
        status = kStatusUnknownCommand;
    }
}

void HiddenData::WriteScriptParameters()
{
    DescriptorParameters* parameters = filterRecord->descriptorParameters;
    // Nowhere to put a reply; the player reads none then.
    if (!parameters)
        return;
    if (!filterRecord->handleProcs || !filterRecord->handleProcs->disposeProc)
        throw DescriptorSuiteFailure{};
    const DescriptorSuite suite(filterRecord);
    DescriptorRef reply = nullptr;
    Check(suite->Make(&reply), lastError);
    DescriptorOwner owner(reply, DescriptorFree{suite.get()});
    Check(suite->PutEnumerated(reply, kResultKey, kResultType, status), lastError);
    if (parameters->descriptor) {
        filterRecord->handleProcs->disposeProc(parameters->descriptor);
        parameters->descriptor = nullptr;
    }
    Check(suite->AsHandle(reply, &parameters->descriptor), lastError);
    Check(suite->Free(owner.release()), lastError);
}

bool HiddenData::IsRGB() const
{
    const int16_t mode = filterRecord->imageMode;
    return (mode == imageModeRGBColor || mode == imageModeRGB48) && filterRecord->planes == 3 &&
           TargetChannelsAre(filterRecord->documentInfo, channelTypeRed, channelTypeBlue);
}

bool HiddenData::IsCMYK() const
{
    const int16_t mode = filterRecord->imageMode;
    return (mode == imageModeCMYKColor || mode == imageModeCMYK64) && filterRecord->planes == 4 &&
           TargetChannelsAre(filterRecord->documentInfo, channelTypeCyan, channelTypeBlack);
}

void HiddenData::ConvertToPascalStr255(const char* text, unsigned char (*out)[256])
{
    if (!out)
        return;
    const size_t length = text ? std::min<size_t>(std::strlen(text), 255) : 0;
    (*out)[0] = static_cast<unsigned char>(length);
    std::memcpy(*out + 1, text, length);
}

void HiddenData::ConvertToPascalStr255(std::string text, unsigned char (*out)[256])
{
    if (!out)
        return;
    const size_t length = std::min<size_t>(text.size(), 255);
    (*out)[0] = static_cast<unsigned char>(length);
    std::memcpy(*out + 1, text.data(), length);
}

void HiddenData::InitializeVZEngine()
{
    const int32_t depth = filterRecord->depth;
    if (engine && conversion == loadedConversion && profilePath == loadedProfilePath && depth == loadedDepth)
        return;

    // A failed build leaves no engine and nothing loaded, so that the next run builds again.
    loadedConversion = 0;
    loadedProfilePath.clear();
    loadedDepth = depth;
    engine.reset();

    const orv::Kestrow::OSFilePath path(orv::Kestrow::ConvertFilePath().ConvertToOSPathString(profilePath),
                                        orv::Kestrow::OSFilePath::POSIXPathType);
    if (!path.IsValid())
        throw "Profile could not be found";
    orv::VZEngine::Profile::VZFile file(path);
    const std::shared_ptr<orv::VZEngine::Profile::VZProfile> profile = file.Load() ? file.GetProfile() : nullptr;
    if (!profile)
        throw "Profile could not be loaded";

    // Only the lists themselves are checked: which side fits the document is the engine's concern.
    const Colorant::List input = profile->GetColorants(orv::VZEngine::Profile::VZProfile::InputSide);
    if (!IsSupportedColorantList(input))
        throw "Profile input color space mismatch with current image color space";
    if (!IsSupportedColorantList(profile->GetColorants(orv::VZEngine::Profile::VZProfile::OutputSide)))
        throw "Profile output color space mismatch with current image color space";

    orv::VZEngine::Engine::VZEngineConfig config(profile);
    // RGB arrives in the cyan, magenta and yellow planes under the profile's own names.
    config.SetupSource(conversion == kRgbToCmyk ? input : Colorant::CMYK);
    const orv::VZEngine::Engine::Caching cache(nullptr);
    engine = std::make_unique<VZEngine>(config, depth == 8 ? VZEngine::Input8Bit : VZEngine::Input16Bit, cache);
    loadedConversion = conversion;
    loadedProfilePath = profilePath;
}

void HiddenData::RequireCMYK() const
{
    if (!IsCMYK())
        throw static_cast<int>(filterBadMode);
}

void HiddenData::ConvertLayer(TileConversion (*makeTileConversion)(const VZEngine&, int))
{
    RequireCMYK();
    InitializeVZEngine();
    RunTileLoop(filterRecord, makeTileConversion(*engine, filterRecord->depth));
}

void HiddenData::DoRgbToCmykConversionFilter()
{
    ConvertLayer(TileConversions::RgbToCmyk);
}

void HiddenData::DoCmykToRgbConversionFilter()
{
    ConvertLayer(TileConversions::CmykToRgb);
}

void HiddenData::DoCmykToCmykConversionFilter()
{
    ConvertLayer(TileConversions::CmykToCmyk);
}

void HiddenData::DoFirstDotAdjustment()
{
    RequireCMYK();
    // In sample order: cyan, magenta, yellow, black.
    const double percents[] = {cMin, mMin, yMin, kValue};
    const bool raises[] = {cFlag, mFlag, yFlag, kFlag};
    const int depth = filterRecord->depth;
    if (depth == 8) {
        FirstDotTables<unsigned char> tables = IdentityTables<unsigned char>(256);
        for (size_t ink = 0; ink < tables.size(); ++ink)
            FillLutChannel8(tables[ink].data(), 256, percents[ink], raises[ink]);
        RunTileLoop(filterRecord, TileConversions::FirstDot(std::move(tables), depth));
    } else {
        FirstDotTables<unsigned short> tables = IdentityTables<unsigned short>(65536);
        for (size_t ink = 0; ink < tables.size(); ++ink)
            FillLutChannel16(tables[ink].data(), 65536, percents[ink], raises[ink]);
        RunTileLoop(filterRecord, TileConversions::FirstDot(std::move(tables), depth));
    }
}

void HiddenData::FillLutChannel8(unsigned char* table, int entries, double percent, bool raise) const
{
    percent = ClampPercent(percent);
    if (percent == 0)
        return;
    const auto end = static_cast<unsigned char>(FillEnd(entries, percent) & 0xFF);
    const int start = keepPaper && raise ? 1 : 0;
    for (int i = start; i <= end; ++i)
        table[i] = raise ? end : 0;
}

void HiddenData::FillLutChannel16(unsigned short* table, int entries, double percent, bool raise) const
{
    percent = ClampPercent(percent);
    const int last = entries - 1;
    if (percent == 0) {
        std::iota(table, table + entries, static_cast<unsigned short>(0));
        return;
    }
    const auto end = static_cast<unsigned short>(FillEnd(entries, percent) & 0xFFFF);
    const int start = keepPaper && raise ? 1 : 0;
    for (int i = start; i <= end; ++i)
        table[i] = raise ? end : 0;
    // At 16 bits the threshold tone itself keeps its value, and so does full ink below 100 %.
    for (int i = end; i < last; ++i)
        table[i] = static_cast<unsigned short>(i);
    if (end != last)
        table[last] = static_cast<unsigned short>(last);
}
