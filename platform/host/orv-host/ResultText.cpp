// The codes that orv-host's users meet, each with its meaning and its number.
#include "ResultText.h"

#include "Host/Descriptor.h"
#include "HostSDK/HostErrors.h"

#include <algorithm>

namespace orv::Host {

namespace {

struct Meaning {
    int32_t result;
    const char* text;
};

const Meaning kMeanings[] = {
    {userCanceledErr, "the run was cancelled or refused"},
    {filterBadMode, "the filter cannot work on this colour mode"},
    {filterBadParameters, "the filter was given bad parameters"},
    {errHostKeyMissing, "a key of the parameters is missing"},
    {errHostWrongKeyType, "a key of the parameters holds a value of another type"},
    {errHostNoSuchObject, "the host has no such object"},
    {errHostCannotPlay, "the host could not play an event"},
    {errHostUnknownEvent, "no plug-in answers an event"},
    {errHostScriptFailed, "a document script failed"},
};

// The command's own results are four printable characters, such as 'Parm'.
bool IsFourCharacters(const std::string& code)
{
    return std::all_of(code.begin(), code.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

std::string ResultText(int32_t result)
{
    for (const Meaning& meaning : kMeanings) {
        if (meaning.result == result)
            return std::string(meaning.text) + " (" + std::to_string(result) + ")";
    }
    const std::string code = FourCharText(static_cast<FourCharID>(result));
    return IsFourCharacters(code) ? "error '" + code + "'" : "error " + std::to_string(result);
}

} // namespace orv::Host
