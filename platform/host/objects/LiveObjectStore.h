// The host objects of one kind that plug-ins hold by pointer: the store owns them, hands
// out their addresses and recognises only addresses it handed out, so a null, freed or
// foreign pointer is refused without being touched.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace orv::Host {

// The host is driven from one thread, as the plug-ins' hosts are; the stores lock nothing.
template <typename Object>
class LiveObjectStore {
public:
    Object* Add(std::unique_ptr<Object> object)
    {
        Object* address = object.get();
        _objects.emplace(address, std::move(object));
        return address;
    }

    Object* Find(const void* address) const
    {
        const auto found = _objects.find(address);
        return found == _objects.end() ? nullptr : found->second.get();
    }

    bool Remove(const void* address) { return _objects.erase(address) == 1; }

    size_t Count() const { return _objects.size(); }

private:
    std::unordered_map<const void*, std::unique_ptr<Object>> _objects;
};

} // namespace orv::Host
