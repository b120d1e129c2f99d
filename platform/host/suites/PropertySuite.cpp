// The property suite: the target document's title and layer count.
#include "Host/Workspace.h"
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

namespace orv::Host {

namespace {

// Answers one property of the active document per call, chosen by key. The title comes back as a
// new handle in complexProperty, the layer count as a number in simpleProperty. Just the output
// that the key uses has to be given; the other may be null and is not written. The unnamed index
// is ignored.
HostError GetProperty(FourCharID signature, FourCharID key, int32_t, intptr_t* simpleProperty, HostHandle* complexProperty)
{
    Workspace* workspace = Workspace::Current();
    if (!workspace || signature != propertySignatureHost)
        return errHostBadArgument;
    const Document* document = workspace->ActiveDocument();
    // A workspace without an active document gets its own code, apart from errHostBadArgument for
    // a missing workspace or a foreign signature.
    if (!document)
        return errHostNoSuchObject;
    return Guarded([&] {
        switch (key) {
        case propertyTitle:
            if (!complexProperty)
                return static_cast<HostError>(errHostBadArgument);
            *complexProperty = AddHandle({document->Title().begin(), document->Title().end()});
            return static_cast<HostError>(noErr);
        case propertyNumberOfLayers:
            if (!simpleProperty)
                return static_cast<HostError>(errHostBadArgument);
            *simpleProperty = document->LayerCount();
            return static_cast<HostError>(noErr);
        default:
            return static_cast<HostError>(errHostKeyMissing);
        }
    });
}

} // namespace

const PropertySuiteProcs kPropertySuite = {GetProperty};

} // namespace orv::Host
