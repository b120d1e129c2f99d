// Translations from tables embedded in an XML document, cached per language list and
// context.
#include "Nimbrel/Localizers/EmbeddedLocalizer.h"

#include "Nimbrel/FromXMLChHelper.h"

#include <boost/thread/locks.hpp>

namespace orv::Nimbrel::Localizers {

// Answers translation requests from table elements of an XML document. Localize first looks in a
// cache keyed by language list, context and text key; on a miss, Fill reads the pushed tables into
// that cache and the key is looked up once more. The quality of an answer is the position of its
// language in the requested list, so 0 is the best. A shared mutex lets several readers use the
// cache at once and makes writers wait their turn.
const std::string EmbeddedLocalizer::Type = "orv.Nimbrel.Localizers.EmbeddedLocalizer";

// Fill relies on NoAnswer being greater than any language position: that is how a new entry
// accepts its first translation.
EmbeddedLocalizer::CacheItem::CacheItem()
    : _qualityIndex(NoAnswer)
{
}

EmbeddedLocalizer::CacheItem::CacheItem(const std::wstring& localizedString, unsigned int qualityIndex)
    : _localizedString(localizedString)
    , _qualityIndex(qualityIndex)
{
}

std::wstring EmbeddedLocalizer::CacheItem::GetLocalizedString() const
{
    return _localizedString;
}

unsigned int EmbeddedLocalizer::CacheItem::GetQualityIndex() const
{
    return _qualityIndex;
}

EmbeddedLocalizer::EmbeddedLocalizer(XMLDocument& document, bool isFinal, const std::string& answeredSetupType)
    : _document(document)
    , _answeredSetupType(answeredSetupType)
    , _isFinal(isFinal)
{
}

EmbeddedLocalizer::~EmbeddedLocalizer() = default;

void EmbeddedLocalizer::PushLocalizationElement(xercesc::DOMElement* element)
{
    // Just the pointer is kept, so the element must stay alive as long as Localize may scan the
    // tables.
    _tables.push_back(element);
}

std::string EmbeddedLocalizer::GetType() const
{
    return Type;
}

std::wstring EmbeddedLocalizer::Localize(const std::wstring& key, const orv::Kestrow::LocalizationSetup& setup,
                                         unsigned int& quality, bool& isFinal)
{
    quality = NoAnswer;
    isFinal = false;
    // A setup of another type gets no answer, with quality NoAnswer and isFinal false.
    if (setup.GetType() != _answeredSetupType)
        return std::wstring();
    isFinal = _isFinal;
    const std::vector<std::string>& languages = setup.GetLanguageList();
    {
        // This lock ends with the block. Holding it while asking for the exclusive lock below
        // would make the thread wait for itself.
        boost::shared_lock<boost::shared_mutex> reading(_cacheLock);
        const auto list = _cache.find(languages);
        if (list != _cache.end()) {
            const auto context = list->second.find(setup.GetContext());
            if (context != list->second.end()) {
                const auto item = context->second.find(key);
                if (item != context->second.end()) {
                    quality = item->second.GetQualityIndex();
                    return item->second.GetLocalizedString();
                }
            }
        }
    }
    // Not cached: scan the tables again, since the key may be in a table pushed since the
    // last scan.
    boost::unique_lock<boost::shared_mutex> writing(_cacheLock);
    // Another thread may have filled these entries between the two locks; filling again does no
    // harm, because Fill replaces an entry only by a better one.
    Entries& entries = _cache[languages][setup.GetContext()];
    Fill(entries, languages);
    const auto item = entries.find(key);
    // A key without a translation is not cached, so each request for it scans the tables again,
    // and its answer is never marked final.
    if (item == entries.end()) {
        isFinal = false;
        return std::wstring();
    }
    quality = item->second.GetQualityIndex();
    return item->second.GetLocalizedString();
}

void EmbeddedLocalizer::Fill(Entries& entries, const std::vector<std::string>& languages) const
{
    for (unsigned int position = 0; position < languages.size(); ++position) {
        for (const xercesc::DOMElement* table : _tables) {
            const xercesc::DOMElement* language = nullptr;
            for (const xercesc::DOMElement* candidate : _document.GetSubElements(table, u"Language")) {
                if (FromXMLChHelper(candidate->getAttribute(u"ID")).AsString() == languages[position]) {
                    language = candidate;
                    break;
                }
            }
            for (const xercesc::DOMElement* item : _document.GetSubElements(language, u"LanguageItem")) {
                const std::wstring name = FromXMLChHelper(item->getAttribute(u"Name")).AsWString();
                const std::wstring localized = FromXMLChHelper(item->getAttribute(u"Localized")).AsWString();
                if (name.empty() || localized.empty())
                    continue;
                CacheItem& entry = entries[name];
                // The strict comparison lets the first find win: for the languages "de", "en" a
                // key found in both keeps the "de" text at 0, and of two tables in one language
                // the one pushed first counts.
                if (entry.GetQualityIndex() > position)
                    entry = CacheItem(localized, position);
            }
        }
    }
}

} // namespace orv::Nimbrel::Localizers
