// A Little CMS context of its own whose error handler keeps the last message, so that a
// create call that returns null can say why.
#pragma once

#include "LcmsHandles.h"

#include <memory>
#include <string>

namespace orv::VZEngine::Lcms {

class LcmsContext {
public:
    // Throws std::bad_alloc when Little CMS cannot make a context.
    LcmsContext();
    LcmsContext(const LcmsContext&) = delete;
    LcmsContext& operator=(const LcmsContext&) = delete;

    cmsContext Get() const { return context.get(); }
    // The last message Little CMS reported on this context, then forgets it; empty when
    // there was none.
    std::string TakeLastError();

    // Opens ICC bytes in this context (Little CMS copies them); null when they are no
    // whole profile (see WholeIccProfile.h) or none that it can read.
    ProfileHandle OpenProfile(const void* data, std::size_t size);

private:
    // Kept on the heap: Little CMS holds its address as the context's user data.
    std::unique_ptr<std::string> lastError;
    ContextHandle context;
};

} // namespace orv::VZEngine::Lcms
