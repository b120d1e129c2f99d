// The LS parser of every load, held to the library's limits (DocumentLimits): it follows
// the scan and stops it as soon as the document crosses one, reporting the refusal like a
// fatal parse error, before the document can take the memory, time or stack that the
// parser library would spend on it.
#pragma once

#include "ParserErrorHandler.h"

#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orv::Nimbrel {

// Thrown out of the parse when a document is refused; the refusal is reported already.
class DocumentRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BoundedLSParser : public xercesc::DOMLSParserImpl {
public:
    // For one parse of an input of that size (bytes or characters), on which the expansion
    // limit rests. Refusals are reported to the handler.
    BoundedLSParser(ParserErrorHandler& errorHandler, std::uintmax_t inputSize);

    void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId, const XMLCh* elemPrefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList, XMLSize_t attrCount, bool isEmpty,
                      bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId, bool isRoot,
                    const XMLCh* elemPrefix) override;
    void startEntityReference(const xercesc::XMLEntityDecl& entDecl) override;
    void endEntityReference(const xercesc::XMLEntityDecl& entDecl) override;

    // The document type declaration: its text as the document keeps it, its names and the
    // size of its largest entity.
    void attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& attDef, bool ignoring) override;
    void doctypeComment(const XMLCh* comment) override;
    void doctypePI(const XMLCh* target, const XMLCh* data) override;
    void doctypeWhitespace(const XMLCh* chars, XMLSize_t length) override;
    void elementDecl(const xercesc::DTDElementDecl& decl, bool isIgnored) override;
    void entityDecl(const xercesc::DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored) override;
    void notationDecl(const xercesc::XMLNotationDecl& notDecl, bool isIgnored) override;
    void endIntSubset() override;

private:
    [[noreturn]] void Refuse(const std::wstring& reason);
    void EnterLevel();
    void CountName(const XMLCh* name);
    void CheckDeclarationSize();

    ParserErrorHandler& _errorHandler;
    const std::size_t _expansionLimit;
    std::size_t _depth = 0;
    std::size_t _defaultedCharacters = 0;
    XMLSize_t _largestEntity = 0;
    // The names seen, viewed in texts of their own that stay where they are.
    std::forward_list<std::u16string> _nameTexts;
    std::unordered_set<std::u16string_view> _names;
    // Takes the place of the parser's own limit on entity references in the document body
    // when the document's entities are large (endIntSubset).
    xercesc::SecurityManager _bodyReferenceLimit;
};

} // namespace orv::Nimbrel
