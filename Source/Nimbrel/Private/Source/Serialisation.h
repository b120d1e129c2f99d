// The serialisation of every string save: a node written into memory, not pretty-printed,
// as the bytes of one encoding.
#pragma once

#include "Nimbrel/XMLString.h"

#include <xercesc/dom/DOMNode.hpp>

#include <string>

namespace orv::Nimbrel {

// The node's text in the encoding, or with a null encoding in the document's own: its
// input encoding, else the encoding of its XML declaration, else UTF-8. options may be
// null. False, with bytes unchanged, when no serialiser could be made, the node is null or
// nested deeper than DocumentLimits::MaxDepth, or the write fails; exceptions of the write
// pass to the caller.
bool SerialiseNode(const xercesc::DOMNode* node, const XMLString::OptionalParameters* options, const XMLCh* encoding,
                   std::string& bytes);

} // namespace orv::Nimbrel
