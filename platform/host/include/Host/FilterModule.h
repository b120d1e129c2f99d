// A filter plug-in module loaded with dlopen, kept loaded for as long as this object
// lives, as the host keeps a filter bundle: the filter's state survives between runs.
#pragma once

#include "HostSDK/FilterRecord.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv::Host {

class FilterModule {
public:
    // Throws std::runtime_error with the loader's message when the module cannot be
    // loaded or has no entry point.
    explicit FilterModule(const std::string& path);

    const std::string& Path() const { return _path; }

    // One call of the entry point with the host's per-plug-in data word; the result the
    // filter leaves, noErr when it sets none.
    int16_t Call(int16_t selector, FilterRecord* record);
    // The About selector, with an about record in place of the filter record.
    int16_t About();

private:
    struct LibraryCloser {
        void operator()(void* library) const;
    };

    std::string _path;
    std::unique_ptr<void, LibraryCloser> _library;
    FilterEntryProc _entry = nullptr;
    intptr_t _data = 0;
};

} // namespace orv::Host
