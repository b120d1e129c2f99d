// An interval of numbers or a set of numbers as value text: "[1 2]", "(1 2]", "[1 2)",
// "(1 2)" or "{1 2 3}".
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLChString.h"

#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT DoubleRange {
public:
    enum RangeType {
        Closed = 0,
        OpenBelow = 1,
        OpenAbove = 2,
        Open = 3,
        SetOfValues = 4
    };

    // A lower bound above the upper one gives the empty set; equal bounds give the set of
    // that value when both ends are included, the empty set otherwise.
    DoubleRange(double lower, bool lowerIncluded, double upper, bool upperIncluded);
    explicit DoubleRange(const std::vector<double>& setOfValues);
    // Text that does not parse gives the empty set.
    explicit DoubleRange(const std::wstring& text);
    explicit DoubleRange(const XMLCh* text);

    int GetRangeType() const;
    // False for a set of values; otherwise the bounds and whether each end is included.
    bool AsDoubleRange(double& lower, bool& lowerIncluded, double& upper, bool& upperIncluded) const;
    // The values of a set; empty for an interval.
    std::vector<double> AsSetOfValues() const;
    std::wstring AsWString(int precision) const;
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh(int precision) const;

private:
    void SetInterval(double lower, bool lowerIncluded, double upper, bool upperIncluded);
    bool IsLowerIncluded() const;
    bool IsUpperIncluded() const;

    std::vector<double> _values;
    int _rangeType;
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
