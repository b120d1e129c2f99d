// A small filter module for the host's tests, loaded through dlopen as the host loads
// every filter. What it does comes from its descriptor: 'Actn' names an action; without
// it, a conversion descriptor ('Cmd ' 'Writ') makes it follow the instruction file that
// 'Pfnm' names, so that orv-host can be driven through it.
//
// Actions: 'Invr' inverts every sample in Start, tile by tile; 'Copy' copies in to out;
// 'Cont' inverts one tile per Continue call; 'Wide' inverts from the image's origin to the
// filter rectangle's far corner in one tile, beyond the filter rectangle when that does not
// start at the origin; 'Plns' inverts every plane but the last, one plane at a time, tile by
// tile; 'Fail' fails with errReportString and the text of 'Text'; 'Bad ' asks for a rectangle outside the image; 'Chan' answers the
// channel list as 'Rslt', one character per channel: its type as a digit when it is
// enabled and a target, else '-'. Instruction files: empty
// or "invert" inverts, "fail TEXT" fails with TEXT, "error N" fails with the result N and
// no text, "status XXXX" answers 'Rslt' XXXX, "wait" waits in Start until the process is
// ended (a minute at most, then it fails), "wait FILE" until the file is there (as long at
// most), then inverts.
#include "HostCommon/AutoSuite.h"
#include "HostCommon/FilterRects.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/FilterRecord.h"
#include "HostSDK/HostErrors.h"
#include "Tiderun/CommandCodes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using DescriptorSuite = AutoSuite<ActionDescriptorProcs>;

// A failure with a message for the host.
struct Message {
    std::string text;
};

struct State {
    FourCharID action = 0;
    std::string text;
    FourCharID status = CommandCodes::kStatusOK;
    int32_t nextTile = 0;
};

State state;

void Check(HostError error)
{
    if (error != noErr)
        throw static_cast<int>(error);
}

std::string GetString(const DescriptorSuite& suite, DescriptorRef descriptor, DescriptorKeyID key)
{
    uint32_t length = 0;
    Check(suite->GetStringLength(descriptor, key, &length));
    std::string text(length + 1, '\0');
    Check(suite->GetString(descriptor, key, text.data(), length + 1));
    text.resize(length);
    return text;
}

// The conversion descriptor's profile file holds the instruction.
void ReadInstruction(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw Message{"Profile could not be found"};
    std::string word;
    file >> word;
    if (word == "fail") {
        state.action = FOUR_CHAR_ID("Fail");
        std::getline(file >> std::ws, state.text);
    } else if (word == "error") {
        int error = 0;
        file >> error;
        throw error;
    } else if (word == "wait") {
        state.action = FOUR_CHAR_ID("Wait");
        std::getline(file >> std::ws, state.text);
    } else if (word == "status") {
        std::string code;
        file >> code;
        code.resize(4, ' ');
        state.action = 0;
        state.status = FOUR_CHAR_ID(code.c_str());
    } else {
        state.action = FOUR_CHAR_ID("Invr");
    }
}

void ReadParameters(FilterRecord* record)
{
    state = State{};
    DescriptorSuite suite(record->basicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
    DescriptorRef descriptor = nullptr;
    Check(suite->HandleToDescriptor(record->descriptorParameters->descriptor, &descriptor));
    try {
        HostBoolean has = 0;
        DescriptorEnumTypeID type = 0;
        Check(suite->HasKey(descriptor, FOUR_CHAR_ID("Actn"), &has));
        if (has) {
            Check(suite->GetEnumerated(descriptor, FOUR_CHAR_ID("Actn"), &type, &state.action));
            Check(suite->HasKey(descriptor, FOUR_CHAR_ID("Text"), &has));
            if (has)
                state.text = GetString(suite, descriptor, FOUR_CHAR_ID("Text"));
        } else {
            Check(suite->HasKey(descriptor, CommandCodes::kProfilePathKey, &has));
            if (has)
                ReadInstruction(GetString(suite, descriptor, CommandCodes::kProfilePathKey));
        }
    } catch (...) {
        suite->Free(descriptor);
        throw;
    }
    Check(suite->Free(descriptor));
}

void WriteReply(FilterRecord* record)
{
    DescriptorSuite suite(record->basicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
    DescriptorRef reply = nullptr;
    Check(suite->Make(&reply));
    HostHandle handle = nullptr;
    const HostError put = suite->PutEnumerated(reply, CommandCodes::kResultKey, CommandCodes::kResultType, state.status);
    const HostError asHandle = put ? put : suite->AsHandle(reply, &handle);
    suite->Free(reply);
    Check(asHandle);
    record->handleProcs->disposeProc(record->descriptorParameters->descriptor);
    record->descriptorParameters->descriptor = handle;
}

int32_t Columns(const FilterRecord* record)
{
    const HostRect32 area = GetFilterRect(record);
    return (area.right - area.left + record->outTileWidth - 1) / record->outTileWidth;
}

int32_t TileCount(const FilterRecord* record)
{
    const HostRect32 area = GetFilterRect(record);
    const int32_t rows = (area.bottom - area.top + record->outTileHeight - 1) / record->outTileHeight;
    return rows * Columns(record);
}

// Sets the in and out rectangles to tile number index of the grid, all planes.
void RequestTile(FilterRecord* record, int32_t index)
{
    const HostRect32 area = GetFilterRect(record);
    const int32_t top = area.top + index / Columns(record) * record->outTileHeight;
    const int32_t left = area.left + index % Columns(record) * record->outTileWidth;
    const HostRect32 tile{top, left, std::min(top + record->outTileHeight, area.bottom),
                          std::min(left + record->outTileWidth, area.right)};
    SetInRect(record, tile);
    SetOutRect(record, tile);
    record->inLoPlane = record->outLoPlane = 0;
    record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
}

template <typename Sample>
void ProcessSamples(const FilterRecord* record, size_t count, bool invert)
{
    const Sample max = record->depth == 8 ? 255 : 32768;
    const auto* in = static_cast<const Sample*>(record->inData);
    auto* out = static_cast<Sample*>(record->outData);
    for (size_t i = 0; i < count; ++i)
        out[i] = invert ? static_cast<Sample>(max - in[i]) : in[i];
}

void ProcessTile(const FilterRecord* record, bool invert)
{
    const HostRect32 tile = GetOutRect(record);
    const size_t count = static_cast<size_t>(tile.bottom - tile.top) * static_cast<size_t>(tile.right - tile.left) *
                         static_cast<size_t>(record->outHiPlane - record->outLoPlane + 1);
    if (record->depth == 8)
        ProcessSamples<uint8_t>(record, count, invert);
    else
        ProcessSamples<uint16_t>(record, count, invert);
}

void RunTiles(FilterRecord* record, bool invert)
{
    const int32_t total = TileCount(record);
    record->progressProc(0, total);
    for (int32_t index = 0; index < total; ++index) {
        RequestTile(record, index);
        Check(record->advanceState());
        ProcessTile(record, invert);
        if (record->abortProc())
            throw static_cast<int>(userCanceledErr);
        record->progressProc(index + 1, total);
    }
}

// Each plane but the last in turn, so that a plane is read where others were written.
void RunPlanes(FilterRecord* record)
{
    for (int16_t plane = 0; plane + 1 < record->planes; ++plane) {
        for (int32_t index = 0; index < TileCount(record); ++index) {
            RequestTile(record, index);
            record->inLoPlane = record->inHiPlane = record->outLoPlane = record->outHiPlane = plane;
            Check(record->advanceState());
            ProcessTile(record, true);
        }
    }
}

void Start(FilterRecord* record)
{
    ReadParameters(record);
    switch (state.action) {
    case FOUR_CHAR_ID("Invr"):
    case FOUR_CHAR_ID("Copy"):
        RunTiles(record, state.action == FOUR_CHAR_ID("Invr"));
        break;
    case FOUR_CHAR_ID("Cont"):
        RequestTile(record, 0);
        break;
    case FOUR_CHAR_ID("Wide"): {
        const HostRect32 area = GetFilterRect(record);
        SetInRect(record, {0, 0, area.bottom, area.right});
        SetOutRect(record, {0, 0, area.bottom, area.right});
        record->inLoPlane = record->outLoPlane = 0;
        record->inHiPlane = record->outHiPlane = static_cast<int16_t>(record->planes - 1);
        Check(record->advanceState());
        ProcessTile(record, true);
        break;
    }
    case FOUR_CHAR_ID("Plns"):
        RunPlanes(record);
        break;
    case FOUR_CHAR_ID("Fail"):
        throw Message{state.text};
    case FOUR_CHAR_ID("Wait"): {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!state.text.empty() && std::ifstream(state.text)) {
                RunTiles(record, true);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw Message{state.text.empty() ? "nothing ended the process" : state.text + " never came"};
    }
    case FOUR_CHAR_ID("Chan"): {
        char text[5] = "    ";
        int i = 0;
        for (const ChannelDescription* channel = record->documentInfo->targetCompositeChannels; channel && i < 4;
             channel = channel->next, ++i)
            text[i] = channel->enabled && channel->target ? static_cast<char>('0' + channel->channelType) : '-';
        state.status = FOUR_CHAR_ID(text);
        break;
    }
    case FOUR_CHAR_ID("Bad "): {
        HostRect32 outside = GetFilterRect(record);
        outside.right += 1;
        SetInRect(record, outside);
        Check(record->advanceState());
        break;
    }
    default:
        break;
    }
}

void Continue(FilterRecord* record)
{
    if (state.action == FOUR_CHAR_ID("Cont") && state.nextTile < TileCount(record)) {
        ProcessTile(record, true);
        if (++state.nextTile < TileCount(record)) {
            RequestTile(record, state.nextTile);
            return;
        }
    }
    const HostRect32 empty{0, 0, 0, 0};
    SetInRect(record, empty);
    SetOutRect(record, empty);
    SetMaskRect(record, empty);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, FilterRecord* record,
                                                                   intptr_t*, int16_t* result)
{
    if (selector == filterSelectorAbout || !record)
        return;
    try {
        UseBigDocumentCoordinates(record);
        switch (selector) {
        case filterSelectorPrepare: {
            record->bufferSpace = 0;
            const HostRect32 area = GetFilterRect(record);
            const int32_t tileArea = std::min<int32_t>(area.right - area.left, record->outTileWidth) *
                                     std::min<int32_t>(area.bottom - area.top, record->outTileHeight);
            record->maxSpace = std::min(record->maxSpace, 2 * tileArea * record->planes);
            break;
        }
        case filterSelectorStart:
            Start(record);
            break;
        case filterSelectorContinue:
            Continue(record);
            break;
        case filterSelectorFinish:
            WriteReply(record);
            break;
        default:
            break;
        }
    } catch (const Message& message) {
        const size_t length = std::min<size_t>(message.text.size(), 255);
        (*record->errorString)[0] = static_cast<unsigned char>(length);
        std::memcpy(*record->errorString + 1, message.text.data(), length);
        *result = errReportString;
    } catch (int error) {
        *result = static_cast<int16_t>(error);
    } catch (...) {
        *result = -1;
    }
}
