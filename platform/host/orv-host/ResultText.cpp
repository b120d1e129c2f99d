// The codes that orv-host's users meet, each with its meaning and its number.
#include "ResultText.h"

#include "Host/Descriptor.h"
#include "HostSDK/HostErrors.h"
#include "Tiderun/CommandCodes.h"

#include <algorithm>

namespace orv::Host {

namespace {

struct Meaning {
    int32_t result;
    const char* text;
};

// Every code of the host's interface, and the plug-ins' own: the command's four-character
// results and the filter's answer to what it did not expect.
const Meaning kMeanings[] = {
    {userCanceledErr, "the run was cancelled or refused"},
    {errReportString, "the plug-in failed and left its message empty"},
    {filterBadMode, "the filter cannot work on this colour mode"},
    {filterBadParameters, "the filter was given bad parameters"},
    {errHostBadArgument, "the host was handed a null pointer, or a descriptor or handle it does not know"},
    {errHostKeyMissing, "a key of the parameters is missing"},
    {errHostWrongKeyType, "a key of the parameters holds a value of another type"},
    {errHostBufferTooSmall, "a buffer was too small for the value the host gives"},
    {errHostBadHandle, "a handle holds no descriptor or alias"},
    {errHostSuiteNotFound, "the host has no suite of the name and version asked for"},
    {errHostOutOfMemory, "the host ran out of memory"},
    {errHostBadRequest, "the filter asked for a rectangle or plane outside the image"},
    {errHostNoSuchObject, "the host has no such object"},
    {errHostCannotPlay, "the host could not play an event"},
    {errHostUnknownEvent, "no plug-in answers an event"},
    {errHostScriptFailed, "a document script failed"},
    {errHostFileFailed, "a file could not be read or written"},
    {errHostCallbackFailed, "the plug-in's callback failed with a result that is no host error"},
    {CommandCodes::kParm, "the command could not use what it was handed, or met an error it did not expect"},
    {CommandCodes::kFbar, "the command's run failed on an error it did not expect, or on a colour mode it does not "
                          "convert"},
    {-1, "the plug-in failed on an error it did not expect"},
};

// The command's own results are four printable characters, such as 'Parm'.
bool IsFourCharacters(const std::string& code)
{
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

std::string ResultText(int32_t result)
{
    const std::string code = FourCharText(static_cast<FourCharID>(result));
    const std::string number = IsFourCharacters(code) ? "'" + code + "'" : std::to_string(result);
    for (const Meaning& meaning : kMeanings) {
        if (meaning.result == result)
            return std::string(meaning.text) + " (" + number + ")";
    }
    return "a result that neither the host nor the plug-ins define (" + number + ")";
}

} // namespace orv::Host
