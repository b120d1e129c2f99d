// Intervals and sets of numbers as value texts.
#include "Nimbrel/Helpers/DoubleRange.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Helpers/Double.h"
#include "Nimbrel/Helpers/VectorOfDoubles.h"
#include "Nimbrel/TextConversions.h"

#include <cwchar>

namespace orv::Nimbrel::Helpers {

// Holds either an interval or a set of numbers, told apart by _rangeType. For an interval _values
// has exactly two elements, the bounds, which SetInterval stores along with the type; otherwise it
// is the set. The constructors from bounds and from text start as an empty set, which is what
// unusable input leaves. Equal bounds given as numbers become a one-element set if both are
// included.
DoubleRange::DoubleRange(double lower, bool lowerIncluded, double upper, bool upperIncluded)
    : _rangeType(SetOfValues)
{
    if (lower > upper)
        return;
    if (lower == upper) {
        if (lowerIncluded && upperIncluded)
            _values.push_back(lower);
        return;
    }
    SetInterval(lower, lowerIncluded, upper, upperIncluded);
}

DoubleRange::DoubleRange(const std::vector<double>& setOfValues)
    : _values(setOfValues)
    , _rangeType(SetOfValues)
{
}

DoubleRange::DoubleRange(const std::wstring& text)
    : _rangeType(SetOfValues)
{
    if (text.size() < 3)
        return;
    const wchar_t first = text.front();
    const wchar_t last = text.back();
    // A square bracket turned outwards excludes its bound, as a round one does: ]1 5] excludes 1
    // and is written back as (1 5].
    if (first == L'[' || first == L'(' || first == L']') {
        if (last != L']' && last != L')' && last != L'[')
            return;
        double lower = 0.0;
        double upper = 0.0;
        // The bounds are separated by white space, so [1,5] fails here and leaves the empty set.
        if (std::swscanf(text.c_str() + 1, L"%lf %lf", &lower, &upper) != 2)
            return;
        // The bounds stay in the order written, even when the lower one is the larger.
        SetInterval(lower, first == L'[', upper, last == L']');
    } else if (first == L'{') {
        if (last != L'}')
            return;
        _values = VectorOfDoubles(text.substr(1, text.size() - 2)).AsVectorOfDoubles();
    }
}

DoubleRange::DoubleRange(const XMLCh* text)
    : DoubleRange(FromXMLChHelper(text).AsWString())
{
}

void DoubleRange::SetInterval(double lower, bool lowerIncluded, double upper, bool upperIncluded)
{
    _values = {lower, upper};
    if (lowerIncluded)
        _rangeType = upperIncluded ? Closed : OpenAbove;
    else
        _rangeType = upperIncluded ? OpenBelow : Open;
}

bool DoubleRange::IsLowerIncluded() const
{
    return _rangeType == Closed || _rangeType == OpenAbove;
}

bool DoubleRange::IsUpperIncluded() const
{
    return _rangeType == Closed || _rangeType == OpenBelow;
}

int DoubleRange::GetRangeType() const
{
    return _rangeType;
}

// For a set the four arguments are left untouched, so they hold a result only after true.
bool DoubleRange::AsDoubleRange(double& lower, bool& lowerIncluded, double& upper, bool& upperIncluded) const
{
    if (_rangeType == SetOfValues)
        return false;
    lower = _values[0];
    upper = _values[1];
    lowerIncluded = IsLowerIncluded();
    upperIncluded = IsUpperIncluded();
    return true;
}

// An interval also gives an empty list; GetRangeType tells it from an empty set.
std::vector<double> DoubleRange::AsSetOfValues() const
{
    return _rangeType == SetOfValues ? _values : std::vector<double>();
}

std::wstring DoubleRange::AsWString(int precision) const
{
    if (_rangeType == SetOfValues) {
        return L'{' + VectorOfDoubles(_values).AsWString(precision) + L'}';
    }
    // The bounds 0, excluded, and 2.5, included, give (0 2.5] at precision 3.
    return (IsLowerIncluded() ? L"[" : L"(") + Double(_values[0]).AsWString(precision) + L' '
        + Double(_values[1]).AsWString(precision) + (IsUpperIncluded() ? L"]" : L")");
}

// The text lives in this object: the pointer goes stale at the next AsXMLCh call or when the
// object ends.
const XMLCh* DoubleRange::AsXMLCh(int precision) const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(precision), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
