// A path relative to a folder that is named elsewhere; made by converting another kind of
// path and written through URLFilePath.
#pragma once

#include "Kestrow/FilePath.h"

namespace orv::Kestrow {

class KESTROW_EXPORT RelativeFilePath : public FilePath {
protected:
    bool CanHold(const std::string& path) const override;
};

} // namespace orv::Kestrow
