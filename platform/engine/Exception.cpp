// The engine and profile library's exception.
#include "VZEngine/Exception.h"

#include "Kestrow/UTF.h"

namespace orv::VZEngine {

Exception::Exception(std::wstring type)
    : type(std::move(type)), utf8(orv::Kestrow::UTF::Wchar_tToUTF8(this->type, false))
{
}

const char* Exception::what() const noexcept
{
    return utf8.c_str();
}

} // namespace orv::VZEngine
