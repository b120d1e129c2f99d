// Parser problems as status messages.
#include "ParserErrorHandler.h"

#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/Localization.h"

#include <Kestrow/LocalizableStringFormattable.h>
#include <Kestrow/StringFormattable.h>

#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMLocator.hpp>

#include <cwchar>

namespace orv::Nimbrel {

namespace {

// Turns parser errors and refused documents into status messages with a text, a line and a column.
// Both handleError and ReportRefusal end in Report, which builds the message and adds it to the
// collector. A fatal error or a refusal also sets a flag that no method here clears, so Failed
// answers for everything the handler has seen since it was made.
std::shared_ptr<const orv::Kestrow::Formattable> NumberText(XMLFileLoc number)
{
    wchar_t buffer[1024];
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d", static_cast<int>(number));
    return std::make_shared<orv::Kestrow::StringFormattable>(buffer);
}

} // namespace

ParserErrorHandler::ParserErrorHandler(std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector)
    : _failed(false)
    , _collector(std::move(collector))
{
}

bool ParserErrorHandler::handleError(const xercesc::DOMError& error)
{
    using orv::Kestrow::StatusMessage;
    StatusMessage::Severity severity;
    switch (error.getSeverity()) {
    case xercesc::DOMError::DOM_SEVERITY_WARNING:
        severity = StatusMessage::Warning;
        break;
    case xercesc::DOMError::DOM_SEVERITY_ERROR:
        severity = StatusMessage::Error;
        break;
    case xercesc::DOMError::DOM_SEVERITY_FATAL_ERROR:
        severity = StatusMessage::Fatal;
        _failed = true;
        break;
    default:
        // Any other severity is dropped without a message; returning here also keeps severity from
        // being used unset.
        return true;
    }
    const xercesc::DOMLocator* location = error.getLocation();
    Report(severity, FromXMLChHelper(error.getMessage()).AsWString(), location != nullptr ? location->getLineNumber() : 0,
           location != nullptr ? location->getColumnNumber() : 0);
    return true;
}

void ParserErrorHandler::ReportRefusal(const std::wstring& reason, XMLFileLoc line, XMLFileLoc column)
{
    // Set before the message is built, so the failure stands even if reporting throws.
    _failed = true;
    Report(orv::Kestrow::StatusMessage::Fatal, reason, line, column);
}

void ParserErrorHandler::Report(orv::Kestrow::StatusMessage::Severity severity, std::wstring message,
                                XMLFileLoc line, XMLFileLoc column)
{
    orv::Kestrow::FormattableList arguments = {
        std::make_shared<orv::Kestrow::StringFormattable>(std::move(message)),
        NumberText(line),
        NumberText(column),
    };
    _collector->AddMessage(orv::Kestrow::StatusMessage(
        severity, "orv::Nimbrel::IO::Xerces",
        std::make_shared<orv::Kestrow::LocalizableStringFormattable>(
            L"An XML Parsing Error occurred. %0 at line %1 - column %2", std::move(arguments),
            GetLocalizationSetup())));
}

bool ParserErrorHandler::Failed() const
{
    return _failed;
}

} // namespace orv::Nimbrel
