// Scope-bound owners of the Little CMS handles that the stand-in host opens.
#pragma once

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <memory>

namespace orv::Host::LittleCms {

// Each deleter passes its handle to the matching Little CMS release call, so the aliases below
// free a handle on every way out of a scope, a thrown exception included.
struct ContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
struct PipelineDeleter {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};

using Context = std::unique_ptr<_cmsContext_struct, ContextDeleter>;
using Profile = std::unique_ptr<void, ProfileDeleter>;
using Transform = std::unique_ptr<void, TransformDeleter>;
using Pipeline = std::unique_ptr<cmsPipeline, PipelineDeleter>;

// A failed open gives an empty owner, not an exception, so test the result before using it.
inline Profile OpenProfile(const void* bytes, std::size_t size)
{
    return Profile(cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(size)));
}

} // namespace orv::Host::LittleCms
