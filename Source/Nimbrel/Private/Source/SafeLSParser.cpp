// The configured LS parser that every load uses.
#include "SafeLSParser.h"

#include "ParserLibrary.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

// Runs a load through a bounded parser and gives back an owned document or null. The constructor
// connects the error handler to the parser. ParseURI and Parse differ only in the call they pass
// to ParseWith, which applies the safe settings, runs that call and then consults the handler.
SafeLSParser::SafeLSParser(std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector,
                           std::uintmax_t inputSize)
    : _errorHandler(std::move(collector))
    , _parser(_errorHandler, inputSize)
{
    using xercesc::XMLUni;
    xercesc::DOMConfiguration& configuration = *_parser.getDomConfig();
    // Without this the parser keeps ownership of its documents, and the pointer in ParseWith would
    // release one the parser still holds.
    SetParameterWhenPossible(configuration, XMLUni::fgXercesUserAdoptsDOMDocument, true);
    SetParameterWhenPossible(configuration, XMLUni::fgDOMErrorHandler, static_cast<const void*>(&_errorHandler));
}

template <typename Run>
XercesPtr<xercesc::DOMDocument> SafeLSParser::ParseWith(Run parse)
{
    _safeSettings.ApplyTo(_parser);
    try {
        XercesPtr<xercesc::DOMDocument> document(parse());
        // Asked only after the parse, once fatal errors are recorded; a document made in spite of
        // one is released with the local pointer.
        return _errorHandler.Failed() ? nullptr : std::move(document);
    } catch (const DocumentRefused&) {
        // Reported already; what the parser had built is its own and goes with it.
        return nullptr;
    }
}

XercesPtr<xercesc::DOMDocument> SafeLSParser::ParseURI(const XMLCh* uri)
{
    return ParseWith([this, uri] { return _parser.parseURI(uri); });
}

XercesPtr<xercesc::DOMDocument> SafeLSParser::Parse(const xercesc::DOMLSInput& input)
{
    return ParseWith([this, &input] { return _parser.parse(&input); });
}

} // namespace orv::Nimbrel
