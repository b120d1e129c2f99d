// The process-wide initialisation of Xerces-C.
#include "XercesRuntime.h"

#include <xercesc/util/PlatformUtils.hpp>

namespace orv::VZEngine::Format {

void XercesRuntime::Ensure()
{
    // Built on the first call, even with several threads calling; if the constructor throws, the
    // next call tries again.
    static XercesRuntime runtime;
}

XercesRuntime::XercesRuntime()
{
    xercesc::XMLPlatformUtils::Initialize();
}

XercesRuntime::~XercesRuntime()
{
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace orv::VZEngine::Format
