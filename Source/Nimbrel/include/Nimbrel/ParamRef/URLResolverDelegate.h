// What a caller implements to resolve relative URLs whose base path name the resolver
// does not know.
#pragma once

#include "Nimbrel/NimbrelExport.h"

#include <Kestrow/URLFilePath.h>

#include <string>

namespace orv::Nimbrel::ParamRef {

class NIMBREL_EXPORT URLResolverDelegate {
public:
    virtual ~URLResolverDelegate();

    // True when the delegate resolved url, which it may change in place.
    virtual bool ResolveURL(orv::Kestrow::URLFilePath& url, const std::wstring& basePathName) = 0;
};

} // namespace orv::Nimbrel::ParamRef
