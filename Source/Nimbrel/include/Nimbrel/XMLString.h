// Parsing XML documents from in-memory UTF-8 or wide text and serialising documents and
// nodes back into text.
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <xercesc/dom/DOMNode.hpp>

#include <memory>
#include <string>

namespace orv::Nimbrel {

class NIMBREL_EXPORT XMLString {
public:
    struct OptionalParameters {
        // No XML declaration at the start of the text.
        bool omitXmlDeclaration = false;
    };

    // The document without white-space-only text; empty when the text is not a
    // well-formed document or lies beyond the DocumentLimits. Nothing is reported, and
    // nothing the document names is opened.
    std::unique_ptr<XMLDocument> Load(const std::string& utf8Text) const;
    std::unique_ptr<XMLDocument> Load(const std::wstring& text) const;

    // Serialises without pretty-printing in the document's own encoding (UTF-8 when it
    // has none); text receives the bytes when the write succeeded, which the result says.
    // A document without a tree, or nested deeper than DocumentLimits::MaxDepth, is not
    // written. options may be null.
    bool Save(const XMLDocument& document, std::string& text, const OptionalParameters* options) const;
    // Serialises as wide text, likewise; text receives it when the write succeeded, which
    // the result says.
    bool SaveWide(const XMLDocument& document, std::wstring& text, const OptionalParameters* options) const;
    bool SaveWide(const xercesc::DOMNode* node, std::wstring& text, const OptionalParameters* options) const;
};

} // namespace orv::Nimbrel
