// Xerces-C must be initialised for the process before any parser is made; this keeps one
// reference to that initialisation until the process ends (Xerces counts its users, so
// other libraries of the process that initialise it too are not disturbed).
#pragma once

namespace orv::VZEngine::Format {

class XercesRuntime {
public:
    // Initialises Xerces-C on the first call; throws xercesc::XMLException when it cannot.
    static void Ensure();

    XercesRuntime(const XercesRuntime&) = delete;
    XercesRuntime& operator=(const XercesRuntime&) = delete;

private:
    XercesRuntime();
    ~XercesRuntime();
};

} // namespace orv::VZEngine::Format
