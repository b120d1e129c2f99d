// Look-up and building of the element tree of a conversion profile file.
#include "VZDocument.h"

#include "FormatNames.h"

namespace orv::VZEngine::Format {

namespace {

// Calls visit(name) for each "/"-separated name; stops and answers false at the first
// name for which visit answers false. Empty names (leading, doubled or trailing "/")
// never match.
template <class Visit>
bool ForEachName(std::string_view keyPath, Visit visit)
{
    // For "a/b" the first pass visits "a" and drops two characters, the second visits "b" and
    // finds no slash. For "a/" the rest is empty, so the answer is false after "a" was visited.
    for (;;) {
        const std::size_t slash = keyPath.find('/');
        const std::string_view name = keyPath.substr(0, slash);
        if (name.empty() || !visit(name))
            return false;
        if (slash == std::string_view::npos)
            return true;
        keyPath.remove_prefix(slash + 1);
    }
}

// Takes the first match in document order; names are compared exactly, including case.
const VZNode* FindChild(const VZNode& node, std::string_view name)
{
    for (const VZNode& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

} // namespace

VZDocument::VZDocument() : root{std::string(kRootElement), {}, {}} {}

VZDocument::VZDocument(VZNode root) : root(std::move(root)) {}

const VZNode* VZDocument::Find(std::string_view keyPath) const
{
    const VZNode* node = &root;
    const bool found = ForEachName(keyPath, [&](std::string_view name) {
        node = FindChild(*node, name);
        return node != nullptr;
    });
    // The node alone is not enough: for "a/" it still points at "a" when the empty name stops the
    // walk.
    return found ? node : nullptr;
}

const std::string* VZDocument::FindText(std::string_view keyPath) const
{
    const VZNode* node = Find(keyPath);
    // An element without children counts as a leaf even when its text is empty, so the caller gets
    // an empty string, not null. The pointer leads into the tree and holds while the tree is
    // unchanged.
    return node && node->children.empty() ? &node->text : nullptr;
}

std::vector<std::string> VZDocument::GetColorants(int side) const
{
    std::vector<std::string> names;
    const std::string key = SideKey(side, kColorantsElement);
    const VZNode* list = key.empty() ? nullptr : Find(key);
    if (!list)
        return names;
    // Children of other names are passed over; repeated and empty colorant names are kept as they
    // stand.
    for (const VZNode& child : list->children)
        if (child.name == kColorantElement)
            names.push_back(child.text);
    return names;
}

void VZDocument::SetText(std::string_view keyPath, std::string text)
{
    Make(keyPath).text = std::move(text);
}

void VZDocument::AddColorant(int side, std::string name)
{
    // Appends without looking for an equal name, so the order of calls is the order GetColorants
    // returns.
    Make(SideKey(side, kColorantsElement)).children.push_back({std::string(kColorantElement), std::move(name), {}});
}

// Walks like Find but adds each name that is missing: "A/B" and then "A/C" give one "A" holding
// both. Adding a child can move its siblings in memory, so the returned reference should be used
// before the next call.
VZNode& VZDocument::Make(std::string_view keyPath)
{
    VZNode* node = &root;
    ForEachName(keyPath, [&](std::string_view name) {
        for (VZNode& child : node->children)
            if (child.name == name) {
                // Takes the first match, as FindChild does, so Find later reaches the element
                // changed here.
                node = &child;
                return true;
            }
        node = &node->children.emplace_back(VZNode{std::string(name), {}, {}});
        return true;
    });
    return *node;
}

} // namespace orv::VZEngine::Format
