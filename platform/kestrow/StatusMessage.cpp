// A status message and its finished text.
#include "Kestrow/StatusMessage.h"

namespace orv::Kestrow {

StatusMessage::StatusMessage(Severity severity, std::string source, std::shared_ptr<const Formattable> text)
    : _severity(severity), _source(std::move(source)), _text(std::move(text))
{
}

std::wstring StatusMessage::GetText() const
{
    return _text ? _text->GetString() : std::wstring();
}

} // namespace orv::Kestrow
