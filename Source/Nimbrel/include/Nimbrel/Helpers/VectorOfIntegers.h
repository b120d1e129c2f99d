// A list of whole numbers as value text, separated by spaces.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT VectorOfIntegers {
public:
    explicit VectorOfIntegers(const std::vector<int>& values);
    // Every value must be below 2^31; a larger one throws orv::Kestrow::Exception with
    // InvalidData.
    explicit VectorOfIntegers(const std::vector<std::size_t>& values);
    // Repeated spaces separate like one; a piece that is not a number reads as 0.
    explicit VectorOfIntegers(const std::wstring& text);
    explicit VectorOfIntegers(const XMLCh* text);

    std::vector<int> AsVectorOfIntegers() const;
    // Each value widened with its sign.
    std::vector<std::size_t> AsVectorOfSize_ts() const;
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    std::vector<int> _values;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
