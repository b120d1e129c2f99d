// What the three file path value texts share: a path of one kind, set from and written as
// its URL path text. The classes OSFilePath, RelativeFilePath and URLFilePath add their
// constructor and the getter named after them.
#pragma once

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"
#include "Nimbrel/XMLChString.h"

#include <Kestrow/URLFilePath.h>
#include <Kestrow/UTF.h>

#include <string>

namespace orv::Nimbrel::Helpers {

template <class Derived, class Path>
class BasicFilePath {
public:
    Derived& Set(const Path& path)
    {
        _value = path;
        return static_cast<Derived&>(*this);
    }
    // A URL path ("file:///a/b%20c", "x/y"), UTF-8.
    Derived& Set(const std::string& urlPath)
    {
        return Set(orv::Kestrow::URLFilePath(urlPath).Convert<Path>());
    }
    Derived& Set(const std::wstring& urlPath) { return Set(orv::Kestrow::UTF::Wchar_tToUTF8(urlPath, true)); }
    Derived& Set(const XMLCh* urlPath) { return Set(FromXMLChHelper(urlPath).AsString()); }

    // The URL path, UTF-8; empty for an invalid path.
    std::string AsString() const { return _value.template Convert<orv::Kestrow::URLFilePath>().GetPath(); }
    std::wstring AsWString() const { return orv::Kestrow::UTF::UTF8ToWchar_t(AsString(), true); }
    // Valid until the next AsXMLCh on this object or its end.
    const XMLCh* AsXMLCh() const
    {
        _xmlChCache = UTF8ToXMLCh(AsString(), true);
        return _xmlChCache.c_str();
    }

protected:
    BasicFilePath() = default;

    Path _value;

private:
    mutable XMLChString _xmlChCache;
};

} // namespace orv::Nimbrel::Helpers
