// The string-ID registry: both directions, grown on demand.
#include "Host/StringIDs.h"

#include "Host/Descriptor.h"

#include <map>
#include <vector>

namespace orv::Host {

namespace {

// Gives each string a numeric ID on first request and turns such IDs back into strings. An ID is
// this base plus the string's position in names, so the third string registered gets 0x1002.
// Entries must never be removed or reordered, or IDs already handed out would change meaning.
constexpr DescriptorTypeID kFirstRuntimeID = 0x1000;

struct Registry {
    std::map<std::string, DescriptorTypeID> ids;
    std::vector<std::string> names;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

DescriptorTypeID TypeIDOf(const std::string& stringID)
{
    Registry& registry = TheRegistry();
    const auto found = registry.ids.find(stringID);
    if (found != registry.ids.end())
        return found->second;
    const auto id = static_cast<DescriptorTypeID>(kFirstRuntimeID + registry.names.size());
    registry.names.push_back(stringID);
    registry.ids.emplace(stringID, id);
    return id;
}

std::optional<std::string> StringIDOf(DescriptorTypeID typeID)
{
    const Registry& registry = TheRegistry();
    // The lower bound is tested first, so the subtraction cannot go below zero.
    if (typeID < kFirstRuntimeID || typeID - kFirstRuntimeID >= registry.names.size())
        return std::nullopt;
    return registry.names[typeID - kFirstRuntimeID];
}

std::string IDText(FourCharID id)
{
    // An ID outside the registered range is shown as its four characters in quotes.
    if (const auto name = StringIDOf(id))
        return *name;
    return "'" + FourCharText(id) + "'";
}

} // namespace orv::Host
