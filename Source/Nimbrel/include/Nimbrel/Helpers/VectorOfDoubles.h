// A list of floating-point numbers as value text, separated by spaces.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT VectorOfDoubles {
public:
    explicit VectorOfDoubles(const std::vector<double>& values);
    // Repeated spaces separate like one; a piece that is not a number reads as 0.0.
    explicit VectorOfDoubles(const std::wstring& text);
    explicit VectorOfDoubles(const XMLCh* text);

    std::vector<double> AsVectorOfDoubles() const;
    std::wstring AsWString(int precision) const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh(int precision) const;

private:
    std::vector<double> _values;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
