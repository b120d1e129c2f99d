// Access to the parser library.
#include "ParserLibrary.h"

#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

// Starts the parser library and hands out its implementations and serialisers. The registry is to
// be asked only after initialisation. GetInitializedLSImplementation keeps that order itself,
// while GetCoreImplementation leaves the first step to its caller.
void InitializeParserLibrary()
{
    xercesc::XMLPlatformUtils::Initialize();
}

xercesc::DOMImplementation* GetCoreImplementation()
{
    return xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
}

xercesc::DOMImplementationLS* GetInitializedLSImplementation()
{
    try {
        InitializeParserLibrary();
    } catch (const xercesc::XMLException&) {
        return nullptr;
    }
    return xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
}

XercesPtr<xercesc::DOMLSSerializer> CreateLSSerializer(xercesc::DOMImplementationLS& implementation, bool prettyPrint)
{
    // Owned from the start, so the serialiser is released even if setting the parameter throws.
    XercesPtr<xercesc::DOMLSSerializer> serializer(implementation.createLSSerializer());
    if (serializer != nullptr)
        SetParameterWhenPossible(*serializer->getDomConfig(), xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint);
    return serializer;
}

} // namespace orv::Nimbrel
