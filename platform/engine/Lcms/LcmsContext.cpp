// Little CMS contexts with captured error messages.
#include "LcmsContext.h"

#include "WholeIccProfile.h"

#include <limits>
#include <new>

namespace orv::VZEngine::Lcms {

namespace {

// The user data is the string owned by the LcmsContext; a newer message replaces the older one.
void KeepMessage(cmsContext context, cmsUInt32Number, const char* text) noexcept
{
    // Called from C code: nothing may escape.
    try {
        *static_cast<std::string*>(cmsGetContextUserData(context)) = text ? text : "";
    } catch (...) {
    }
}

} // namespace

// The string must be declared before the context: it is then built first, so its address can be
// handed over, and destroyed last, after the context that points to it.
LcmsContext::LcmsContext()
    : lastError(std::make_unique<std::string>()), context(cmsCreateContext(nullptr, lastError.get()))
{
    if (!context)
        throw std::bad_alloc();
    cmsSetLogErrorHandlerTHR(context.get(), KeepMessage);
}

std::string LcmsContext::TakeLastError()
{
    std::string message;
    // Swapping with an empty string returns the message and clears it in one step.
    message.swap(*lastError);
    return message;
}

ProfileHandle LcmsContext::OpenProfile(const void* data, std::size_t size)
{
    // Little CMS takes a 32-bit size, so a larger one is refused here before the cast below could
    // shorten it.
    if (!data || size == 0 || size > std::numeric_limits<cmsUInt32Number>::max()) {
        *lastError = "no ICC profile data";
        return nullptr;
    }
    if (const std::optional<std::string> problem = WholeIccProfileProblem(data, size)) {
        *lastError = "the ICC profile is not whole: " + *problem;
        return nullptr;
    }
    return ProfileHandle(cmsOpenProfileFromMemTHR(context.get(), data, static_cast<cmsUInt32Number>(size)));
}

} // namespace orv::VZEngine::Lcms
