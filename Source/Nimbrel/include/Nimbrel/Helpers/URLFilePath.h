// A file path as value text in URL form, held as a URL path.
#pragma once

#include "Nimbrel/Helpers/BasicFilePath.h"
#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/URLFilePath.h>

namespace orv::Nimbrel::Helpers {

class NIMBREL_EXPORT URLFilePath : public BasicFilePath<URLFilePath, orv::Kestrow::URLFilePath> {
public:
    // The document the value is meant for; nothing of it is kept. The path starts empty.
    explicit URLFilePath(const XMLDocument& document);

    orv::Kestrow::URLFilePath AsURLFilePath() const;
};

} // namespace orv::Nimbrel::Helpers
