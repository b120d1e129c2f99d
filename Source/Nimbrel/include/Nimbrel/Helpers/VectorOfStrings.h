// A list of words as value text, separated by spaces; with quote characters, a quoted
// word keeps its spaces.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT VectorOfStrings {
public:
    explicit VectorOfStrings(const std::vector<std::wstring>& values);
    // Words separated by spaces; repeated spaces separate like one.
    explicit VectorOfStrings(const std::wstring& text);
    explicit VectorOfStrings(const XMLCh* text);
    // A word that starts with one of the opening characters runs, quotes included, to the
    // first closing character (any of them) or to the end of the text.
    VectorOfStrings(const std::wstring& text, const std::wstring& openingQuotes, const std::wstring& closingQuotes);
    VectorOfStrings(const XMLCh* text, const std::wstring& openingQuotes, const std::wstring& closingQuotes);

    std::vector<std::wstring> AsVectorOfStrings() const;
    std::wstring AsWString() const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const;

private:
    std::vector<std::wstring> _values;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
