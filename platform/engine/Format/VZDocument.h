// The contents of a conversion profile file as a tree of named elements: what the reader
// makes of the XML text and what the writer turns back into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::VZEngine::Format {

// One element: a value (a leaf holding text) or a group of elements.
struct VZNode {
    std::string name;
    std::string text;   // UTF-8; empty for groups
    std::vector<VZNode> children;
};

class VZDocument {
public:
    VZDocument();   // an empty root element
    explicit VZDocument(VZNode root);

    // The element at a "/"-separated path of names below the root; null when there is
    // none (empty names never match).
    const VZNode* Find(std::string_view keyPath) const;
    // The text of the leaf at a path; null when the path names no leaf.
    const std::string* FindText(std::string_view keyPath) const;
    // The colorant names of side 0 or side 1 in order; empty for any other side.
    std::vector<std::string> GetColorants(int side) const;

    // Building, for the writer's callers: sets the leaf at a path, adding the groups on
    // the way in the order they are first named.
    void SetText(std::string_view keyPath, std::string text);
    void AddColorant(int side, std::string name);

    const VZNode& Root() const { return root; }

private:
    VZNode& Make(std::string_view keyPath);

    VZNode root;
};

} // namespace orv::VZEngine::Format
