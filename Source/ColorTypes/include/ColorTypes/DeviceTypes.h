// Names of measurement device types, as the suite's files carry them. Each file that
// includes this header gets its own copy of the two tables.
#pragma once

#include <string>

namespace orv::DeviceTypes {

struct DevTypeString {
    int id;
    std::wstring text;
};

static const DevTypeString devTypeStrings[] = {
    {0, L"XRGA"},
    {1, L"Gretag Measurement Device (GMDI)"},
    {2, L"XRITE Measurement Device (XRDI)"},
    {3, L"NIST"},
    {101, L"Barbieri Measurement Device"},
    {100, L"Unknown"},
    {103, L"Other"},
};

static const DevTypeString devValueStrings[] = {
    {0, L"XRGA"}, {1, L"GMDI"}, {2, L"XRDI"}, {3, L"NIST"},
    {101, L"BARBIERI"}, {100, L"UNKNOWN"}, {103, L"OTHERS"},
};

} // namespace orv::DeviceTypes
