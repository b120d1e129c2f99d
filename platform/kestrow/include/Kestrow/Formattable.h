// A text that is only put together when it is shown: the base of status message texts and
// of their arguments.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::Kestrow {

class KESTROW_EXPORT Formattable {
public:
    virtual ~Formattable();

    virtual std::wstring GetString() const = 0;
};

// Arguments of a text: the n-th one replaces %n.
using FormattableList = std::vector<std::shared_ptr<const Formattable>>;

} // namespace orv::Kestrow
