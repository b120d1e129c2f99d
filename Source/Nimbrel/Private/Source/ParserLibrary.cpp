// Access to the parser library.
#include "ParserLibrary.h"

#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace orv::Nimbrel {

void InitializeParserLibrary()
{
    xercesc::XMLPlatformUtils::Initialize();
}

xercesc::DOMImplementation* GetCoreImplementation()
{
    return xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
}

xercesc::DOMImplementationLS* GetLSImplementation()
{
    return xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
}

} // namespace orv::Nimbrel
