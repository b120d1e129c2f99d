// An action reference as the host keeps it: the parts that name an object, the object
// itself first and then its containers.
#pragma once

#include "HostSDK/ActionTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::Host {

struct ReferencePart {
    enum class Form { Enumerated, Index, Property };

    DescriptorClassID desiredClass = 0;
    Form form = Form::Enumerated;
    // Enumerated: type and value; Property: the key in value; Index: index.
    DescriptorEnumTypeID type = 0;
    FourCharID value = 0;
    uint32_t index = 0;

    static ReferencePart Enumerated(DescriptorClassID desiredClass, DescriptorEnumTypeID type, DescriptorEnumID value);
    static ReferencePart Index(DescriptorClassID desiredClass, uint32_t index);
    static ReferencePart Property(DescriptorClassID desiredClass, DescriptorKeyID key);

    bool operator==(const ReferencePart& other) const;
};

struct Reference {
    std::vector<ReferencePart> parts;

    Reference& Add(ReferencePart part)
    {
        parts.push_back(part);
        return *this;
    }
    bool operator==(const Reference& other) const { return parts == other.parts; }

    // "property 'NmbL' of 'Dcmn' enum 'Ordn' 'Trgt'": for logs and test messages.
    std::string ToText() const;
};

} // namespace orv::Host
