// The exit statuses' table and its text.
#include "ExitCodes.h"

namespace orv::Host {

namespace {

struct Meaning {
    ExitCode code;
    const char* text;
};

// The rows are printed in this order. A status added to the enumeration needs a row here as well:
// without one it still compiles but is absent from the text.
const Meaning kMeanings[] = {
    {ExitCode::Done, "converted (orv-host filter: the image written; --about: About shown)"},
    {ExitCode::Refused, "the command refused the conversion, or its user cancelled it; orv-host filter: the image "
                        "or the conversion profile does not fit the case"},
    {ExitCode::Usage, "the command line cannot run as given"},
    {ExitCode::Unreadable, "a file to read is missing, unreadable or not what it must be: the document or one of its "
                           "files, --custom (a conversion profile), --replay"},
    {ExitCode::Unwritable, "the converted document or the recorded parameters cannot be written where asked"},
    {ExitCode::Failed, "the run failed: its folders could not be set up, a plug-in did not load, a host call or a "
                       "filter run failed"},
};

} // namespace

int StatusOf(ExitCode code)
{
    // A scoped enumeration does not convert to int by itself; the enumerators' values are the
    // statuses the process returns.
    return static_cast<int>(code);
}

std::string ExitCodesText()
{
    std::string text = "Exit status:\n";
    // Each row gives one line, such as "  2  the command line cannot run as given".
    for (const Meaning& meaning : kMeanings)
        text += "  " + std::to_string(StatusOf(meaning.code)) + "  " + meaning.text + "\n";
    return text;
}

std::string OutOfMemoryReason(const std::string& inputPath)
{
    // --about converts no document.
    if (inputPath.empty())
        return "not enough memory to run the command";
    return "not enough memory to convert " + inputPath + "; nothing was written";
}

// The reason becomes what(), and the code travels beside it. WithExitCode lets a RunError through
// unchanged, so with nested steps the innermost code stands.
RunError::RunError(ExitCode code, const std::string& reason) : std::runtime_error(reason), _code(code) {}

} // namespace orv::Host
