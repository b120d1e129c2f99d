// The library's exception: its kind and a sentence for what().
#include "Kestrow/Exception.h"

namespace orv::Kestrow {

namespace {

std::string KindText(Exception::Type type)
{
    switch (type) {
    case Exception::InvalidData:
        return "Invalid data";
    }
    return "Unknown error";
}

} // namespace

Exception::Exception(Type type) : _type(type), _message(KindText(type)) {}

Exception::Exception(Type type, const std::string& detail) : _type(type), _message(KindText(type) + ": " + detail) {}

const char* Exception::what() const noexcept
{
    return _message.c_str();
}

} // namespace orv::Kestrow
