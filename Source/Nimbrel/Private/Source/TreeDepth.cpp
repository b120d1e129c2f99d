// The nesting depth of a tree, walked in document order with constant stack.
#include "TreeDepth.h"

namespace orv::Nimbrel {

namespace {

std::size_t Level(const xercesc::DOMNode* node)
{
    const auto type = node->getNodeType();
    return type == xercesc::DOMNode::ELEMENT_NODE || type == xercesc::DOMNode::ENTITY_REFERENCE_NODE ? 1 : 0;
}

} // namespace

bool IsNestedDeeperThan(const xercesc::DOMNode* top, std::size_t levels)
{
    if (top == nullptr)
        return false;
    const xercesc::DOMNode* node = top;
    std::size_t depth = Level(top);
    while (depth <= levels) {
        const xercesc::DOMNode* next = node->getFirstChild();
        // A leaf: leave it and every ancestor below top whose children are done.
        while (next == nullptr && node != top) {
            depth -= Level(node);
            next = node->getNextSibling();
            if (next == nullptr)
                node = node->getParentNode();
        }
        if (next == nullptr)
            return false;
        node = next;
        depth += Level(node);
    }
    return true;
}

} // namespace orv::Nimbrel
