// Reference parts and their text for logs.
#include "Host/Reference.h"

#include "Host/StringIDs.h"

namespace orv::Host {

// Builds the parts of a reference, one factory for each form, and writes a whole reference as log
// text. A factory sets the class, the form and the fields that form uses, leaving the others at
// their defaults. ToText reads the form to decide which fields to print, so a new form needs both
// a factory and a case there.
ReferencePart ReferencePart::Enumerated(DescriptorClassID desiredClass, DescriptorEnumTypeID type, DescriptorEnumID value)
{
    ReferencePart part;
    part.desiredClass = desiredClass;
    part.form = Form::Enumerated;
    part.type = type;
    part.value = value;
    return part;
}

ReferencePart ReferencePart::Index(DescriptorClassID desiredClass, uint32_t index)
{
    ReferencePart part;
    part.desiredClass = desiredClass;
    part.form = Form::Index;
    part.index = index;
    return part;
}

ReferencePart ReferencePart::Property(DescriptorClassID desiredClass, DescriptorKeyID key)
{
    ReferencePart part;
    part.desiredClass = desiredClass;
    part.form = Form::Property;
    // The key shares the value field with the enumerated form; form tells the two apart.
    part.value = key;
    return part;
}

bool ReferencePart::operator==(const ReferencePart& other) const
{
    // Fields that the form does not use are compared too, so they must keep their defaults for
    // equal parts to match.
    return desiredClass == other.desiredClass && form == other.form && type == other.type && value == other.value &&
           index == other.index;
}

std::string Reference::ToText() const
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        const ReferencePart& part = parts[i];
        // Parts are joined in stored order, as in "A index 2 of B index 1".
        text += i ? " of " : "";
        text += IDText(part.desiredClass) + " ";
        switch (part.form) {
        case ReferencePart::Form::Enumerated:
            text += "enum " + IDText(part.type) + " " + IDText(part.value);
            break;
        case ReferencePart::Form::Index:
            text += "index " + std::to_string(part.index);
            break;
        case ReferencePart::Form::Property:
            text += "property " + IDText(part.value);
            break;
        }
    }
    return text;
}

} // namespace orv::Host
