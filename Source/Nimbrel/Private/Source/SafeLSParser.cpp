// The configured LS parser that every load uses.
#include "SafeLSParser.h"

#include "ParserLibrary.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

SafeLSParser::SafeLSParser(xercesc::DOMImplementationLS& implementation,
                           std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector)
    : _errorHandler(std::move(collector))
    , _parser(implementation.createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr))
{
    if (_parser == nullptr)
        return;
    using xercesc::XMLUni;
    xercesc::DOMConfiguration& configuration = *_parser->getDomConfig();
    SetParameterWhenPossible(configuration, XMLUni::fgXercesUserAdoptsDOMDocument, true);
    SetParameterWhenPossible(configuration, XMLUni::fgDOMErrorHandler, static_cast<const void*>(&_errorHandler));
}

bool SafeLSParser::IsCreated() const
{
    return _parser != nullptr;
}

XercesPtr<xercesc::DOMDocument> SafeLSParser::ParseURI(const XMLCh* uri)
{
    _safeSettings.ApplyTo(*_parser);
    XercesPtr<xercesc::DOMDocument> document(_parser->parseURI(uri));
    return _errorHandler.Failed() ? nullptr : std::move(document);
}

XercesPtr<xercesc::DOMDocument> SafeLSParser::Parse(const xercesc::DOMLSInput& input)
{
    _safeSettings.ApplyTo(*_parser);
    XercesPtr<xercesc::DOMDocument> document(_parser->parse(&input));
    return _errorHandler.Failed() ? nullptr : std::move(document);
}

} // namespace orv::Nimbrel
