// Access to the parser library: its platform initialisation, which every document, load
// and save runs first, and its DOM implementations.
#pragma once

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>

namespace orv::Nimbrel {

// Default locale, no panic handler, default memory manager; cheap after the first call.
// Throws xercesc::XMLException when the platform cannot be initialised. The library never
// terminates the parser library: other users in the process may still need it, and the
// initialisations it counts are never balanced anyway.
void InitializeParserLibrary();

// The implementations named "Core" and "LS"; null when the registry has none.
xercesc::DOMImplementation* GetCoreImplementation();
xercesc::DOMImplementationLS* GetLSImplementation();

} // namespace orv::Nimbrel
