// List text for logs.
#include "Host/DescriptorList.h"

namespace orv::Host {

std::string DescriptorList::ToText() const
{
    std::string text = "[";
    for (size_t i = 0; i < _items.size(); ++i)
        text += (i ? ", " : "") + ValueText(_items[i]);
    return text + "]";
}

} // namespace orv::Host
