// The LS parser of every load. The caller adopts the documents it makes; its problems go
// to a task's status messages, and a fatal one fails the parse even when the parser made
// a document of what it had read; nothing a document names is fetched (SafeParserSettings),
// and documents beyond the library's limits are refused (BoundedLSParser).
#pragma once

#include "BoundedLSParser.h"
#include "Nimbrel/XercesReleaser.h"
#include "ParserErrorHandler.h"
#include "SafeParserSettings.h"

#include <Kestrow/StatusMessageCollector.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMLSInput.hpp>

#include <cstdint>
#include <memory>

namespace orv::Nimbrel {

class SafeLSParser {
public:
    // For one parse of an input of that size (bytes or characters).
    SafeLSParser(std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector, std::uintmax_t inputSize);
    SafeLSParser(const SafeLSParser&) = delete;
    SafeLSParser& operator=(const SafeLSParser&) = delete;

    // The document read from the URI or the input; null when there is none, the parser
    // reported a fatal error or the document was refused. Throws what the parser and the
    // safe-loading settings throw (a parser that refuses one of those settings does not
    // parse at all).
    XercesPtr<xercesc::DOMDocument> ParseURI(const XMLCh* uri);
    XercesPtr<xercesc::DOMDocument> Parse(const xercesc::DOMLSInput& input);

private:
    // Runs parse, which gives the parser's document, with the settings applied.
    template <typename Run>
    XercesPtr<xercesc::DOMDocument> ParseWith(Run parse);

    // The parser keeps pointers to the handler and the settings; declared before it,
    // they outlive it.
    ParserErrorHandler _errorHandler;
    SafeParserSettings _safeSettings;
    BoundedLSParser _parser;
};

} // namespace orv::Nimbrel
