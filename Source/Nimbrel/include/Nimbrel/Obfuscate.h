// Stores XML in a form that is not readable at a glance: a whole document becomes one line
// of printable text (compressed, scrambled, ASCII85), or an element's content is replaced
// by such text and marked by its attribute "Encoding" = "ASCII85-ORV".
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>

namespace orv::Nimbrel {

class NIMBREL_EXPORT Obfuscate {
public:
    // The names in the element form are "XML" and "ASCII85-ORV".
    enum Type {
        PlainXML = 0,
        ASCII85ORV = 1
    };

    // Decoded documents larger than this are refused, so that a small text cannot make the
    // library inflate without end.
    static constexpr std::size_t MaxDecodedBytes = 64 * 1024 * 1024;

    explicit Obfuscate(Type type);

    // The obfuscated text of the document, serialised as UTF-8 whatever its own encoding,
    // when this object's type is ASCII85ORV; empty for any other type or a document that
    // does not serialise (as one nested deeper than DocumentLimits::MaxDepth).
    std::string ObfuscateDocumenIntoString(XMLDocument& document) const;
    // The decoded document for type ASCII85ORV; empty for any other type and for text
    // that is not ASCII85, does not decompress (within MaxDecodedBytes) or does not parse.
    std::unique_ptr<XMLDocument> DeObfuscateDocumentFromString(const std::string& text, Type type) const;

    // Replaces the element's content by the obfuscated text of document and marks it;
    // false, with nothing changed, for a null element, for type PlainXML or when the
    // document does not serialise.
    bool ObfuscateDocumentIntoElement(XMLDocument& document, xercesc::DOMElement* element) const;
    // The document an element holds: decoded when it is marked obfuscated (or when it is
    // unmarked and this object's type is ASCII85ORV); otherwise a new document rootName in
    // namespaceURI holding copies of the content of the element's child rootName, empty
    // when that content is nested deeper than DocumentLimits::MaxDepth.
    std::unique_ptr<XMLDocument> DeObfuscateDocumentFromElement(XMLDocument& document, xercesc::DOMElement* element,
                                                                const std::wstring& rootName,
                                                                const std::wstring& namespaceURI) const;
    // Obfuscates the element's own children in place (as the children of a document
    // rootName in namespaceURI), whatever this object's type; false, with nothing changed,
    // for a null element or one nested deeper than DocumentLimits::MaxDepth.
    bool ObfuscateElement(XMLDocument& document, xercesc::DOMElement* element, const std::wstring& rootName,
                          const std::wstring& namespaceURI) const;
    // Puts back the children that ObfuscateElement replaced, as copies made in document,
    // and removes the mark; true and nothing changed for an element marked "XML". False,
    // with nothing changed, for a null element or text that does not decode. Throws
    // xercesc::DOMException WRONG_DOCUMENT_ERR, with nothing changed, when the element is
    // not the document's.
    bool DeObfuscateElement(XMLDocument& document, xercesc::DOMElement* element) const;

private:
    Type ElementType(const xercesc::DOMElement* element) const;

    Type _type;
};

} // namespace orv::Nimbrel
