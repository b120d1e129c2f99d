// Identifiers as value texts.
#include "Nimbrel/Helpers/UUID.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <sstream>

namespace orv::Nimbrel::Helpers {

// Holds a UUID and converts it from and to text. Text that Boost cannot read gives the nil UUID
// without an error, so the result is the same as for the text of a nil UUID.
UUID::UUID(const boost::uuids::uuid& value)
    : _value(value)
{
}

UUID::UUID(const std::wstring& text)
    : _value(boost::uuids::nil_uuid())
{
    std::wistringstream stream(text);
    boost::uuids::uuid read;
    if (stream >> read)
        _value = read;
}

UUID::UUID(const XMLCh* text)
    : UUID(FromXMLChHelper(text).AsWString())
{
}

boost::uuids::uuid UUID::AsUUID() const
{
    return _value;
}

std::wstring UUID::AsWString() const
{
    return boost::uuids::to_wstring(_value);
}

const XMLCh* UUID::AsXMLCh() const
{
    // The returned pointer leads into this cache, so the next AsXMLCh call on the same object may
    // invalidate it.
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
