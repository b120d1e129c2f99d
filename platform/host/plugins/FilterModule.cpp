// Loading a filter module and calling its entry point.
#include "Host/FilterModule.h"

#include "Host/HostObjects.h"
#include "HostSDK/HostErrors.h"

#include <dlfcn.h>

#include <stdexcept>

namespace orv::Host {

namespace {

std::string LoaderMessage()
{
    const char* message = dlerror();
    return message ? message : "unknown loader error";
}

} // namespace

void FilterModule::LibraryCloser::operator()(void* library) const
{
    dlclose(library);
}

FilterModule::FilterModule(const std::string& path)
    : _path(path), _library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!_library)
        throw std::runtime_error("cannot load the filter module " + path + ": " + LoaderMessage());
    void* entry = dlsym(_library.get(), kFilterEntryName);
    if (!entry)
        throw std::runtime_error("the filter module " + path + " has no entry point " + kFilterEntryName);
    _entry = reinterpret_cast<FilterEntryProc>(entry);
}

int16_t FilterModule::Call(int16_t selector, FilterRecord* record)
{
    int16_t result = noErr;
    _entry(selector, record, &_data, &result);
    return result;
}

int16_t FilterModule::About()
{
    AboutRecord about{GetBasicSuite()};
    // The entry point takes the about record in the place of the filter record.
    return Call(filterSelectorAbout, reinterpret_cast<FilterRecord*>(&about));
}

} // namespace orv::Host
