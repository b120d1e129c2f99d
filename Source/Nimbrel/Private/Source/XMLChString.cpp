// Comparison of the library's UTF-16 strings.
#include "Nimbrel/XMLChString.h"

namespace orv::Nimbrel {

int XMLCh_traits::compare(const XMLCh* a, const XMLCh* b, std::size_t n)
{
    if ((a == nullptr && b == nullptr) || n == 0)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    // The bound i + 1 < n keeps i at most n - 1, so the final subtraction reads within n units; a
    // shared terminator also stops and gives 0.
    std::size_t i = 0;
    while (i + 1 < n && a[i] == b[i] && a[i] != 0)
        ++i;
    return static_cast<int>(a[i]) - static_cast<int>(b[i]);
}

} // namespace orv::Nimbrel
