// One message about how a task went: its severity, who reported it and what happened.
#pragma once

#include "Kestrow/Formattable.h"

#include <memory>
#include <string>

namespace orv::Kestrow {

class KESTROW_EXPORT StatusMessage {
public:
    enum Severity {
        Fatal = 1,     // the task failed
        Error = 2,
        Warning = 3,
    };

    // source: who reports, for example "orv::Nimbrel::IO::Xerces".
    StatusMessage(Severity severity, std::string source, std::shared_ptr<const Formattable> text);

    Severity GetSeverity() const { return _severity; }
    const std::string& GetSource() const { return _source; }
    std::shared_ptr<const Formattable> GetFormattable() const { return _text; }
    // The finished text (empty without a formattable).
    std::wstring GetText() const;

private:
    Severity _severity;
    std::string _source;
    std::shared_ptr<const Formattable> _text;
};

} // namespace orv::Kestrow
