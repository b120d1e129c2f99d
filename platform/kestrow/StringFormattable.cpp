// A fixed text.
#include "Kestrow/StringFormattable.h"

namespace orv::Kestrow {

StringFormattable::StringFormattable(std::wstring text) : _text(std::move(text)) {}

std::wstring StringFormattable::GetString() const
{
    return _text;
}

} // namespace orv::Kestrow
