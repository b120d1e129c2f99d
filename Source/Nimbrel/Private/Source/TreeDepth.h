// How deeply a tree nests, measured without recursion: saving and importing recurse once
// per level, so a tree built deeper in code than a load accepts is refused before them.
#pragma once

#include <xercesc/dom/DOMNode.hpp>

#include <cstddef>

namespace orv::Nimbrel {

// True when some path down from node (node included) passes more than levels elements
// and entity references, the levels a load counts; false for a null node.
bool IsNestedDeeperThan(const xercesc::DOMNode* node, std::size_t levels);

} // namespace orv::Nimbrel
