// The LS parser of every load. The caller adopts the documents it makes; its problems go
// to a task's status messages, and a fatal one fails the parse even when the parser made
// a document of what it had read; nothing a document names is fetched (SafeParserSettings).
#pragma once

#include "Nimbrel/XercesReleaser.h"
#include "ParserErrorHandler.h"
#include "SafeParserSettings.h"

#include <Kestrow/StatusMessageCollector.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMLSInput.hpp>
#include <xercesc/dom/DOMLSParser.hpp>

#include <memory>

namespace orv::Nimbrel {

class SafeLSParser {
public:
    SafeLSParser(xercesc::DOMImplementationLS& implementation,
                 std::shared_ptr<orv::Kestrow::StatusMessageCollector> collector);
    SafeLSParser(const SafeLSParser&) = delete;
    SafeLSParser& operator=(const SafeLSParser&) = delete;

    // False when the implementation made no parser, which fails the load.
    bool IsCreated() const;

    // The document read from the URI or the input; null when there is none or the parser
    // reported a fatal error. Throws what the parser and the safe-loading settings throw
    // (a parser that refuses one of those settings does not parse at all).
    XercesPtr<xercesc::DOMDocument> ParseURI(const XMLCh* uri);
    XercesPtr<xercesc::DOMDocument> Parse(const xercesc::DOMLSInput& input);

private:
    // The parser keeps pointers to the handler and the settings; declared before it,
    // they outlive it.
    ParserErrorHandler _errorHandler;
    SafeParserSettings _safeSettings;
    XercesPtr<xercesc::DOMLSParser> _parser;
};

} // namespace orv::Nimbrel
