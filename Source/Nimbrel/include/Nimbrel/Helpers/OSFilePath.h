// An operating-system file path as value text: its URL path.
#pragma once

#include "Nimbrel/Helpers/BasicFilePath.h"
#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/OSFilePath.h>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT OSFilePath : public BasicFilePath<OSFilePath, orv::Kestrow::OSFilePath> {
public:
    // The document the value is meant for; nothing of it is kept. The path starts empty.
    explicit OSFilePath(const XMLDocument& document);

    orv::Kestrow::OSFilePath AsOSFilePath() const;
};

} // namespace orv::Nimbrel::Helpers
