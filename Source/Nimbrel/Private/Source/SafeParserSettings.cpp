// Safe loading settings for the library's LS parsers.
#include "SafeParserSettings.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace orv::Nimbrel {

SafeParserSettings::SafeParserSettings()
{
    _securityManager.setEntityExpansionLimit(EntityExpansionLimit);
}

void SafeParserSettings::ApplyTo(xercesc::DOMLSParser& parser)
{
    using xercesc::XMLUni;
    // Set unconditionally: a parser that refuses one of these throws, and the load fails
    // rather than running unprotected.
    xercesc::DOMConfiguration& configuration = *parser.getDomConfig();
    configuration.setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    configuration.setParameter(XMLUni::fgXercesLoadSchema, false);
    configuration.setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    configuration.setParameter(XMLUni::fgDOMResourceResolver,
                               static_cast<const void*>(static_cast<xercesc::DOMLSResourceResolver*>(this)));
    configuration.setParameter(XMLUni::fgXercesSecurityManager, static_cast<const void*>(&_securityManager));
}

xercesc::DOMLSInput* SafeParserSettings::resolveResource(const XMLCh*, const XMLCh*, const XMLCh*,
                                                         const XMLCh*, const XMLCh*)
{
    return nullptr;
}

} // namespace orv::Nimbrel
