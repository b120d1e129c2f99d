// The library's anchor class: exported, empty, used by nothing.
#pragma once

#include "Quenmark/QuenmarkExport.h"

class QUENMARK_EXPORT Quenmark {
public:
    Quenmark();
};
