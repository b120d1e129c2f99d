// The filter module's one export and its filter object, which lives from the loading of
// the module to its unloading, so that the colour engine survives from run to run.
#include "HiddenData.h"

namespace {

HiddenData plugInApp;

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, FilterRecord* filterRecord,
                                                                   intptr_t* data, int16_t* result) noexcept
{
    plugInApp.Main(selector, filterRecord, data, result);
}
