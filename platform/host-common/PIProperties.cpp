// Property-suite helpers.
#include "HostCommon/PIProperties.h"

#include "HostCommon/PIUSuites.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/PropertySuite.h"

// Fetches document facts and handle contents through host suites and reports failures as return
// codes. PIUSuite throws an int when a suite cannot be had, and the catch in each function returns
// that int just like an error from a suite call. PIGetDocumentName passes the title handle it
// receives to HandleToString for the copy.
int HandleToString(const HostBasicSuite* basicSuite, HostHandle handle, std::string& text)
{
    try {
        const auto* handles = PIUSuite<HandleSuiteProcs>(basicSuite, kHandleSuiteName, kHandleSuiteVersion);
        int32_t size = 0;
        const void* data = nullptr;
        if (const HostError error = handles->GetSize(handle, &size))
            return error;
        if (const HostError error = handles->Lock(handle, &data))
            return error;
        // The size bounds the copy, so no terminating zero is needed; it must happen before
        // Unlock, while the pointer holds.
        text.assign(static_cast<const char*>(data), static_cast<size_t>(size));
        return handles->Unlock(handle);
    } catch (int error) {
        return error;
    }
}

int PIGetNumberLayers(const HostBasicSuite* basicSuite, int32_t& count)
{
    try {
        const auto* properties = PIUSuite<PropertySuiteProcs>(basicSuite, kPropertySuiteName, kPropertySuiteVersion);
        intptr_t value = 0;
        if (const HostError error = properties->GetProperty(propertySignatureHost, propertyNumberOfLayers, 0, &value, nullptr))
            return error;
        count = static_cast<int32_t>(value);
        return 0;
    } catch (int error) {
        return error;
    }
}

int PIGetDocumentName(const HostBasicSuite* basicSuite, std::string& name)
{
    try {
        const auto* properties = PIUSuite<PropertySuiteProcs>(basicSuite, kPropertySuiteName, kPropertySuiteVersion);
        // Acquired before the title is requested, so a missing handle suite throws while there is
        // no title handle to dispose of.
        const auto* handles = PIUSuite<HandleSuiteProcs>(basicSuite, kHandleSuiteName, kHandleSuiteVersion);
        HostHandle title = nullptr;
        if (const HostError error = properties->GetProperty(propertySignatureHost, propertyTitle, 0, nullptr, &title))
            return error;
        const int result = HandleToString(basicSuite, title, name);
        // Runs whether or not the copy worked; result keeps the copy's error.
        handles->Dispose(title);
        return result;
    } catch (int error) {
        return error;
    }
}
