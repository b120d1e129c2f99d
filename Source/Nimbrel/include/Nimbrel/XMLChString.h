// The library's UTF-16 string: the parser's code units with traits whose comparison
// stops at a zero unit, as the parser's own string comparison does.
#pragma once

#include "Nimbrel/NimbrelExport.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <string>

namespace orv::Nimbrel {

struct NIMBREL_EXPORT XMLCh_traits : std::char_traits<XMLCh> {
    // Compares at most n units but never past a zero unit in either text, so texts that
    // differ only after their terminator are equal; null pointers order first.
    static int compare(const XMLCh* a, const XMLCh* b, std::size_t n);
};

using XMLChString = std::basic_string<XMLCh, XMLCh_traits>;

} // namespace orv::Nimbrel
