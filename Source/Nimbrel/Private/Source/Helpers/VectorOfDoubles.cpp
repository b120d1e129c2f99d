// Lists of floating-point numbers as value texts.
#include "Nimbrel/Helpers/VectorOfDoubles.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Helpers/Double.h"
#include "Nimbrel/TextConversions.h"

namespace orv::Nimbrel::Helpers {

// Holds a list of doubles and converts it from and to text with spaces between the numbers. Each
// piece is read and written by the Double helper, so this code settles only how the list is cut
// and joined.
VectorOfDoubles::VectorOfDoubles(const std::vector<double>& values)
    : _values(values)
{
}

VectorOfDoubles::VectorOfDoubles(const std::wstring& text)
{
    for (const std::wstring& piece : SplitText(text, L' ')) {
        // Repeated, leading or trailing spaces produce empty pieces; without this test each would
        // be handed to Double and add an element to the list.
        if (!piece.empty())
            _values.push_back(Double(piece).AsDouble());
    }
}

VectorOfDoubles::VectorOfDoubles(const XMLCh* text)
    : VectorOfDoubles(FromXMLChHelper(text).AsWString())
{
}

std::vector<double> VectorOfDoubles::AsVectorOfDoubles() const
{
    return _values;
}

std::wstring VectorOfDoubles::AsWString(int precision) const
{
    std::vector<std::wstring> pieces;
    for (double value : _values)
        pieces.push_back(Double(value).AsWString(precision));
    return JoinText(pieces, L' ');
}

const XMLCh* VectorOfDoubles::AsXMLCh(int precision) const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(precision), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
