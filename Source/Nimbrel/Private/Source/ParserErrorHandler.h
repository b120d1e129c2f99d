// Turns the parser's warnings, errors and fatal errors, and the library's refusals of
// documents beyond its limits, into status messages of the caller's task, and remembers
// whether a fatal one occurred.
#pragma once

#include <Kestrow/StatusMessageCollector.h>

#include <xercesc/dom/DOMErrorHandler.hpp>

#include <memory>
#include <string>

namespace orv::Nimbrel {

class ParserErrorHandler : public xercesc::DOMErrorHandler {
public:
    explicit ParserErrorHandler(std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector);

    // Always true, so that the parser goes on where it can and reports every problem.
    bool handleError(const xercesc::DOMError& error) override;

    // A document refused for a limit (DocumentLimits), reported as a fatal error of the
    // parser at that place would be.
    void ReportRefusal(const std::wstring& reason, XMLFileLoc line, XMLFileLoc column);

    bool Failed() const;

private:
    void Report(orv::Kestrow::StatusMessage::Severity severity, std::wstring message, XMLFileLoc line,
                XMLFileLoc column);

    bool _failed;
    std::shared_ptr<orv::Kestrow::StatusMessageCollector> _collector;
};

} // namespace orv::Nimbrel
