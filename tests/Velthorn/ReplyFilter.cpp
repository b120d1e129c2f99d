// A filter module for Velthorn's tests that stands in for the conversion filter: it leaves
// the pixels alone and answers every run with the reply code that the environment variable
// ORV_TEST_FILTER_REPLY holds ('OK  ' when unset), so that a test decides what the host
// hands the command back.
#include "HostCommon/AutoSuite.h"
#include "HostCommon/FilterRects.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/FilterRecord.h"
#include "Tiderun/CommandCodes.h"

#include <cstdlib>
#include <string>

namespace {

HostError WriteReply(FilterRecord* record)
{
    std::string code = std::getenv("ORV_TEST_FILTER_REPLY") ? std::getenv("ORV_TEST_FILTER_REPLY") : "OK  ";
    code.resize(4, ' ');
    AutoSuite<ActionDescriptorProcs> suite(record->basicSuite, kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
    DescriptorRef reply = nullptr;
    if (const HostError error = suite->Make(&reply))
        return error;
    HostHandle handle = nullptr;
    HostError error =
        suite->PutEnumerated(reply, CommandCodes::kResultKey, CommandCodes::kResultType, FOUR_CHAR_ID(code.c_str()));
    if (!error)
        error = suite->AsHandle(reply, &handle);
    suite->Free(reply);
    if (error)
        return error;
    record->handleProcs->disposeProc(record->descriptorParameters->descriptor);
    record->descriptorParameters->descriptor = handle;
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, FilterRecord* record, intptr_t*,
                                                                   int16_t* result)
{
    *result = 0;
    if (!record || selector == filterSelectorAbout)
        return;
    try {
        UseBigDocumentCoordinates(record);
        if (selector == filterSelectorStart || selector == filterSelectorContinue) {
            // Asks for no pixels at all: the run ends at once.
            const HostRect32 none{0, 0, 0, 0};
            SetInRect(record, none);
            SetOutRect(record, none);
            SetMaskRect(record, none);
        } else if (selector == filterSelectorFinish) {
            *result = WriteReply(record);
        }
    } catch (int error) {
        *result = static_cast<int16_t>(error);
    }
}
