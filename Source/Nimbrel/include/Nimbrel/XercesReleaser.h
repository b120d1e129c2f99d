// Deleter for the parser library's objects that are freed with release(): documents,
// LS parsers, serialisers, inputs and outputs; each gets one scope-bound owner.
#pragma once

#include <memory>

namespace orv::Nimbrel {

struct XercesReleaser {
    template <typename XercesObject>
    void operator()(XercesObject* object) const
    {
        object->release();
    }
};

template <typename XercesObject>
using XercesPtr = std::unique_ptr<XercesObject, XercesReleaser>;

} // namespace orv::Nimbrel
