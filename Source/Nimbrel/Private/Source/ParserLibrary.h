// Access to the parser library: its platform initialisation, which every document, load
// and save runs first, its DOM implementations, and the serialisers of every save.
#pragma once

#include "Nimbrel/XercesReleaser.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>

namespace orv::Nimbrel {

// Default locale, no panic handler, default memory manager; cheap after the first call.
// Throws xercesc::XMLException when the platform cannot be initialised. The library never
// terminates the parser library: other users in the process may still need it, and the
// initialisations it counts are never balanced anyway.
void InitializeParserLibrary();

// The implementation named "Core"; null when the registry has none.
xercesc::DOMImplementation* GetCoreImplementation();

// The first steps of every load and save: initialise, then the implementation named
// "LS". Null when the platform cannot be initialised or the registry has no such
// implementation, which makes the operation return its failure value.
xercesc::DOMImplementationLS* GetInitializedLSImplementation();

// Sets a parameter (a bool or a pointer) when the configuration accepts it and passes
// over one it refuses: for the settings that a load or save can do without.
template <typename Value>
void SetParameterWhenPossible(xercesc::DOMConfiguration& configuration, const XMLCh* name, Value value)
{
    if (configuration.canSetParameter(name, value))
        configuration.setParameter(name, value);
}

// An LS serialiser that pretty-prints or not; null when the implementation makes none.
XercesPtr<xercesc::DOMLSSerializer> CreateLSSerializer(xercesc::DOMImplementationLS& implementation, bool prettyPrint);

} // namespace orv::Nimbrel
