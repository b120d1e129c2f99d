// Scope-bound acquisition of a host suite: acquired from the basic suite on
// construction, released on destruction.
#pragma once

#include "HostSDK/BasicSuite.h"
#include "HostSDK/HostTypes.h"

#include <cstdint>

template <typename Suite>
class AutoSuite {
public:
    // Throws the host's error as an int, or 'Parm' when there is no basic suite at all.
    AutoSuite(const HostBasicSuite* basicSuite, const char* name, int32_t version)
        : _basicSuite(basicSuite), _name(name), _version(version)
    {
        if (!_basicSuite || !_basicSuite->AcquireSuite)
            throw static_cast<int>(FOUR_CHAR_ID("Parm"));
        const void* suite = nullptr;
        const SuiteError error = _basicSuite->AcquireSuite(_name, _version, &suite);
        if (error != 0)
            throw static_cast<int>(error);
        if (!suite) {
            _basicSuite->ReleaseSuite(_name, _version);
            throw static_cast<int>(FOUR_CHAR_ID("Parm"));
        }
        _suite = static_cast<const Suite*>(suite);
    }

    ~AutoSuite() { _basicSuite->ReleaseSuite(_name, _version); }

    AutoSuite(const AutoSuite&) = delete;
    AutoSuite& operator=(const AutoSuite&) = delete;

    const Suite* get() const { return _suite; }
    const Suite* operator->() const { return _suite; }

private:
    const HostBasicSuite* _basicSuite;
    const char* _name;
    int32_t _version;
    const Suite* _suite = nullptr;
};
