// A relative file path as value text: its URL path.
#pragma once

#include "Nimbrel/Helpers/BasicFilePath.h"
#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/RelativeFilePath.h>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT RelativeFilePath : public BasicFilePath<RelativeFilePath, orv::Kestrow::RelativeFilePath> {
public:
    // The document the value is meant for; nothing of it is kept. The path starts empty.
    explicit RelativeFilePath(const XMLDocument& document);

    orv::Kestrow::RelativeFilePath AsRelativeFilePath() const;
};

} // namespace orv::Nimbrel::Helpers
