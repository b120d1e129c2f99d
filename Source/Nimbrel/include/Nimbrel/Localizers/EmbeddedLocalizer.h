// A localizer that answers from translation tables embedded in an XML document, with a
// cache that several threads may read at once.
//
// A table element holds "Language" children (attribute "ID", a language of the setup's
// list) with "LanguageItem" children (attributes "Name", the key, and "Localized", the
// translation; items with either empty are ignored).
#pragma once

#include "Nimbrel/NimbrelExport.h"
#include "Nimbrel/XMLDocument.h"

#include <Kestrow/LocalizationSetup.h>
#include <Kestrow/Localizer.h>

#include <boost/noncopyable.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <string>
#include <vector>

namespace orv::Nimbrel::Localizers {

class NIMBREL_EXPORT EmbeddedLocalizer : public orv::Kestrow::Localizer, private boost::noncopyable {
public:
    // "orv.Nimbrel.Localizers.EmbeddedLocalizer"
    static const std::string Type;

    class NIMBREL_EXPORT CacheItem {
    public:
        CacheItem();
        CacheItem(const std::wstring& localizedString, unsigned int qualityIndex);

        std::wstring GetLocalizedString() const;
        // The position of the answer's language in the list asked for; NoAnswer when empty.
        unsigned int GetQualityIndex() const;

    private:
        std::wstring _localizedString;
        unsigned int _qualityIndex;
    };

    // Answers only setups of answeredSetupType; isFinal is what Localize hands out with an
    // answer. The document and the tables pushed must outlive the localizer.
    EmbeddedLocalizer(XMLDocument& document, bool isFinal, const std::string& answeredSetupType);
    ~EmbeddedLocalizer() override;

    // Tables pushed after a key was cached are only seen for keys not yet cached.
    void PushLocalizationElement(xercesc::DOMElement* element);

    // The earliest language of the setup's list wins; within one language the first table
    // and the first item. May be called from several threads at once.
    std::wstring Localize(const std::wstring& key, const orv::Kestrow::LocalizationSetup& setup,
                          unsigned int& quality, bool& isFinal) override;
    std::string GetType() const override;

private:
    using Entries = std::map<std::wstring, CacheItem>;

    void Fill(Entries& entries, const std::vector<std::string>& languages) const;

    XMLDocument& _document;
    std::vector<xercesc::DOMElement*> _tables;
    std::string _answeredSetupType;
    bool _isFinal;
    boost::shared_mutex _cacheLock;
    std::map<std::vector<std::string>, std::map<std::wstring, Entries>> _cache;
};

} // namespace orv::Nimbrel::Localizers
