// An action list as the host keeps it: values in order, of any of a descriptor's types.
#pragma once

#include "Host/Descriptor.h"

#include <string>
#include <vector>

namespace orv::Host {

class DescriptorList {
public:
    void Add(Descriptor::Value value) { _items.push_back(std::move(value)); }
    const std::vector<Descriptor::Value>& Items() const { return _items; }

    bool operator==(const DescriptorList& other) const { return _items == other._items; }

    std::string ToText() const;

private:
    std::vector<Descriptor::Value> _items;
};

} // namespace orv::Host
