// The codes that orv-host's users meet, each with its meaning and its number.
#include "ResultText.h"

#include "HostSDK/HostErrors.h"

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
    {errHostNoSuchObject, "the host has no such object"},
    {errHostCannotPlay, "the host could not play an event"},
    {errHostUnknownEvent, "no plug-in answers an event"},
    {errHostScriptFailed, "a document script failed"},
};

// The command's own results are four characters, such as 'Parm'.
std::string FourCharacters(int32_t result)
{
    const auto code = static_cast<uint32_t>(result);
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return {};
        text += c;
    }
    return text;
}

} // namespace

std::string ResultText(int32_t result)
{
    for (const Meaning& meaning : kMeanings) {
        if (meaning.result == result)
            return std::string(meaning.text) + " (" + std::to_string(result) + ")";
    }
    const std::string code = FourCharacters(result);
    return code.empty() ? "error " + std::to_string(result) : "error '" + code + "'";
}

} // namespace orv::Host
