// Nodes serialised into memory.
#include "Serialisation.h"

#include "Nimbrel/DocumentLimits.h"
#include "ParserLibrary.h"
#include "TreeDepth.h"

#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

// Writes a node into a memory buffer and copies the result to the caller's string. The serialiser
// and its output are made first, then the node is checked, and the options and encoding are set
// before the write runs. Every early return comes before bytes is touched.
bool SerialiseNode(const xercesc::DOMNode* node, const XMLString::OptionalParameters* options, const XMLCh* encoding,
                   std::string& bytes)
{
    xercesc::DOMImplementationLS* implementation = GetInitializedLSImplementation();
    if (implementation == nullptr)
        return false;
    XercesPtr<xercesc::DOMLSSerializer> serializer = CreateLSSerializer(*implementation, false);
    XercesPtr<xercesc::DOMLSOutput> output(implementation->createLSOutput());
    if (serializer == nullptr || output == nullptr || node == nullptr)
        return false;
    // The serialiser recurses once per level and would overflow the stack on a tree built
    // deeper in code than any load accepts.
    if (IsNestedDeeperThan(node, DocumentLimits::MaxDepth))
        return false;
    // Only a request to omit changes the setting; otherwise the serialiser keeps its default for
    // the declaration.
    if (options != nullptr && options->omitXmlDeclaration)
        SetParameterWhenPossible(*serializer->getDomConfig(), xercesc::XMLUni::fgDOMXMLDeclaration, false);

    xercesc::MemBufFormatTarget target(1023);
    output->setByteStream(&target);
    if (encoding != nullptr)
        output->setEncoding(encoding);
    if (!serializer->write(node, output.get()))
        return false;
    // The length is passed because the text can hold zero bytes: in UTF-16 the letter A has one,
    // and a copy up to the first zero would lose the rest.
    bytes.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    return true;
}

} // namespace orv::Nimbrel
