// Lists of whole numbers as value texts.
#include "Nimbrel/Helpers/VectorOfIntegers.h"

#include "Helpers/ListText.h"
#include "InvalidData.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Helpers/Integer.h"
#include "Nimbrel/TextConversions.h"

#include <limits>

namespace orv::Nimbrel::Helpers {

// Holds a list of ints and converts it from and to space-separated text or a list of std::size_t.
// Text pieces are read by Integer, so a piece that does not start with a number becomes 0 and
// still keeps its place in the list.
VectorOfIntegers::VectorOfIntegers(const std::vector<int>& values)
    : _values(values)
{
}

VectorOfIntegers::VectorOfIntegers(const std::vector<std::size_t>& values)
{
    for (std::size_t value : values) {
        // The limit is compared as std::size_t, before the narrowing cast, so a value too large
        // for int throws instead of turning into another number.
        if (value > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            ThrowInvalidData();
        _values.push_back(static_cast<int>(value));
    }
}

VectorOfIntegers::VectorOfIntegers(const std::wstring& text)
{
    for (const std::wstring& piece : SplitText(text, L' ')) {
        if (!piece.empty())
            _values.push_back(Integer(piece).AsInteger());
    }
}

VectorOfIntegers::VectorOfIntegers(const XMLCh* text)
    : VectorOfIntegers(FromXMLChHelper(text).AsWString())
{
}

std::vector<int> VectorOfIntegers::AsVectorOfIntegers() const
{
    return _values;
}

std::vector<std::size_t> VectorOfIntegers::AsVectorOfSize_ts() const
{
    std::vector<std::size_t> values;
    for (int value : _values)
        values.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(value)));
    return values;
}

std::wstring VectorOfIntegers::AsWString() const
{
    std::vector<std::wstring> pieces;
    for (int value : _values)
        pieces.push_back(Integer(value).AsWString());
    return JoinText(pieces, L' ');
}

const XMLCh* VectorOfIntegers::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
