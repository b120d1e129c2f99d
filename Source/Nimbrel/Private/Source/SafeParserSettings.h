// Settings that keep an LS parser from fetching or opening anything a document names
// (external DTDs, external entities, schemas, network URLs) and that bound entity
// expansion, so that a hostile document cannot read files, reach the network or
// exhaust memory. Documents without such constructs parse as before.
#pragma once

#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace orv::Nimbrel {

class SafeParserSettings : public xercesc::DOMLSResourceResolver {
public:
    // Entity references expanded per document before the parse fails; plenty for
    // documents that use internal entities as abbreviations, far too few for the
    // nested expansions of an entity bomb.
    static constexpr XMLSize_t EntityExpansionLimit = 1000;

    SafeParserSettings();
    SafeParserSettings(const SafeParserSettings&) = delete;
    SafeParserSettings& operator=(const SafeParserSettings&) = delete;

    // The parser keeps pointers to this object: it must outlive every parse.
    void ApplyTo(xercesc::DOMLSParser& parser);

    // Refuses every resource; with default resolution disabled the parser then
    // reports the reference as an error instead of opening it.
    xercesc::DOMLSInput* resolveResource(const XMLCh* resourceType, const XMLCh* namespaceUri,
                                         const XMLCh* publicId, const XMLCh* systemId,
                                         const XMLCh* baseUri) override;

private:
    xercesc::SecurityManager _securityManager;
};

} // namespace orv::Nimbrel
