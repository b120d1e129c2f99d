// Parameter references.
#include "Nimbrel/ParamRef/Reference.h"

#include <tuple>

namespace orv::Nimbrel::ParamRef {

// Pairs the name of a referenced parameter with the attribute it fills; an empty attribute name
// means the text contents. The ordering lets references be kept in a std::set.
Reference::Reference(const std::wstring& attributeName, const std::wstring& referenceName)
    : _attributeName(attributeName)
    , _referenceName(referenceName)
{
}

Reference::Reference(const std::wstring& referenceName)
    : _referenceName(referenceName)
{
}

bool Reference::operator<(const Reference& other) const
{
    // Both names are compared, so two attributes that use the same parameter stay separate entries
    // in a set.
    return std::tie(_referenceName, _attributeName) < std::tie(other._referenceName, other._attributeName);
}

bool Reference::IsTextContentsReference() const
{
    return _attributeName.empty();
}

std::wstring Reference::GetAttributeName() const
{
    return _attributeName;
}

std::wstring Reference::GetReferenceName() const
{
    return _referenceName;
}

} // namespace orv::Nimbrel::ParamRef
