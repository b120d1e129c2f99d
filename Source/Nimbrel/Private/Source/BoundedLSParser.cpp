// The limits of a load, checked as the parser reports what it scans.
#include "BoundedLSParser.h"

#include "Nimbrel/DocumentLimits.h"
#include "SafeParserSettings.h"

#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/framework/XMLNotationDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <algorithm>

namespace orv::Nimbrel {

namespace {

std::wstring Number(std::size_t value)
{
    return std::to_wstring(value);
}

// "xmlns" and "xmlns:prefix" declare a namespace, whose name is the attribute's value.
bool DeclaresNamespace(const XMLCh* qualifiedName)
{
    const std::u16string_view name(qualifiedName);
    return name.substr(0, 5) == u"xmlns" && (name.size() == 5 || name[5] == u':');
}

} // namespace

BoundedLSParser::BoundedLSParser(ParserErrorHandler& errorHandler, std::uintmax_t inputSize)
    : _errorHandler(errorHandler)
    , _expansionLimit(DocumentLimits::ExpansionLimit(inputSize))
{
}

void BoundedLSParser::Refuse(const std::wstring& reason)
{
    const xercesc::Locator* where = getScanner()->getLocator();
    _errorHandler.ReportRefusal(reason, where != nullptr ? where->getLineNumber() : 0,
                                where != nullptr ? where->getColumnNumber() : 0);
    throw DocumentRefused("the document is beyond the library's limits");
}

void BoundedLSParser::EnterLevel()
{
    if (++_depth > DocumentLimits::MaxDepth)
        Refuse(L"Elements and entity references are nested deeper than " + Number(DocumentLimits::MaxDepth)
               + L" levels");
}

void BoundedLSParser::CountName(const XMLCh* name)
{
    const std::u16string_view text(name);
    if (_names.count(text) != 0)
        return;
    if (_names.size() == DocumentLimits::MaxDistinctNames)
        Refuse(L"The document uses more than " + Number(DocumentLimits::MaxDistinctNames) + L" distinct names");
    _nameTexts.emplace_front(text);
    _names.insert(_nameTexts.front());
}

void BoundedLSParser::CheckDeclarationSize()
{
    // The document keeps the declaration's text as the parser has read it, its parameter
    // entities expanded; all other things it declares are part of that text.
    if (fInternalSubset.getLen() > _expansionLimit)
        Refuse(L"The document type declaration expands to more than " + Number(_expansionLimit) + L" characters");
}

void BoundedLSParser::startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                                   const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                   XMLSize_t attrCount, bool isEmpty, bool isRoot)
{
    EnterLevel();
    if (attrCount > DocumentLimits::MaxAttributesPerElement)
        Refuse(L"An element has more than " + Number(DocumentLimits::MaxAttributesPerElement) + L" attributes");
    CountName(elemDecl.getFullName());
    for (XMLSize_t i = 0; i < attrCount; ++i) {
        const xercesc::XMLAttr& attribute = *attrList.elementAt(i);
        CountName(attribute.getQName());
        if (DeclaresNamespace(attribute.getQName()))
            CountName(attribute.getValue());
        // A value the declaration supplies is added to every such element anew.
        if (!attribute.getSpecified())
            _defaultedCharacters += xercesc::XMLString::stringLen(attribute.getValue());
    }
    if (_defaultedCharacters > _expansionLimit)
        Refuse(L"Attribute defaults add more than " + Number(_expansionLimit) + L" characters to the document");
    DOMLSParserImpl::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
    // The parser reports the end of an empty element too.
}

void BoundedLSParser::endElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId, bool isRoot,
                                 const XMLCh* elemPrefix)
{
    DOMLSParserImpl::endElement(elemDecl, urlId, isRoot, elemPrefix);
    --_depth;
}

void BoundedLSParser::startEntityReference(const xercesc::XMLEntityDecl& entDecl)
{
    // The document holds a reference node around the entity's content: a level of its own.
    EnterLevel();
    DOMLSParserImpl::startEntityReference(entDecl);
}

void BoundedLSParser::endEntityReference(const xercesc::XMLEntityDecl& entDecl)
{
    DOMLSParserImpl::endEntityReference(entDecl);
    --_depth;
}

void BoundedLSParser::attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& attDef, bool ignoring)
{
    DOMLSParserImpl::attDef(elemDecl, attDef, ignoring);
    CheckDeclarationSize();
}

void BoundedLSParser::doctypeComment(const XMLCh* comment)
{
    DOMLSParserImpl::doctypeComment(comment);
    CheckDeclarationSize();
}

void BoundedLSParser::doctypePI(const XMLCh* target, const XMLCh* data)
{
    DOMLSParserImpl::doctypePI(target, data);
    CheckDeclarationSize();
}

void BoundedLSParser::doctypeWhitespace(const XMLCh* chars, XMLSize_t length)
{
    DOMLSParserImpl::doctypeWhitespace(chars, length);
    CheckDeclarationSize();
}

void BoundedLSParser::elementDecl(const xercesc::DTDElementDecl& decl, bool isIgnored)
{
    DOMLSParserImpl::elementDecl(decl, isIgnored);
    CheckDeclarationSize();
}

void BoundedLSParser::entityDecl(const xercesc::DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored)
{
    DOMLSParserImpl::entityDecl(entityDecl, isPEDecl, isIgnored);
    CountName(entityDecl.getName());
    if (!isPEDecl && !isIgnored)
        _largestEntity = std::max(_largestEntity, entityDecl.getValueLen());
    CheckDeclarationSize();
}

void BoundedLSParser::notationDecl(const xercesc::XMLNotationDecl& notDecl, bool isIgnored)
{
    DOMLSParserImpl::notationDecl(notDecl, isIgnored);
    CountName(notDecl.getName());
    CheckDeclarationSize();
}

void BoundedLSParser::endIntSubset()
{
    DOMLSParserImpl::endIntSubset();
    // References in attribute values expand before anything of them is reported. Bounding
    // their number by what the largest entity allows keeps all references together within
    // the expansion limit, wherever they stand; nested references count as the parser
    // counts them, one each.
    if (_largestEntity == 0)
        return;
    const XMLSize_t references = _expansionLimit / _largestEntity;
    if (references < SafeParserSettings::EntityExpansionLimit) {
        _bodyReferenceLimit.setEntityExpansionLimit(references);
        getScanner()->setSecurityManager(&_bodyReferenceLimit);
    }
}

} // namespace orv::Nimbrel
