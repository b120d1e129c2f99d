// A localizer for tests: answers from a small table of (language, key) pairs in one context,
// counts how often it is asked, and registers itself with the manager for its scope.
#pragma once

#include "Kestrow/LocalizationManager.h"

#include <algorithm>
#include <map>
#include <utility>

namespace orv::test {

class TableLocalizer : public Kestrow::Localizer {
public:
    using Table = std::map<std::pair<std::string, std::wstring>, std::wstring>;   // (language, key) -> text

    TableLocalizer(std::wstring context, Table table, bool isFinal = false)
        : _context(std::move(context)), _table(std::move(table)), _isFinal(isFinal)
    {
    }

    std::wstring Localize(const std::wstring& key, const Kestrow::LocalizationSetup& setup, unsigned int& quality,
                          bool& isFinal) override
    {
        ++calls;
        quality = NoAnswer;
        isFinal = false;
        if (setup.GetContext() != _context)
            return std::wstring();
        const auto& languages = setup.GetLanguageList();
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const auto found = _table.find({languages[i], key});
            if (found != _table.end()) {
                quality = static_cast<unsigned int>(i);
                isFinal = _isFinal;
                return found->second;
            }
        }
        return std::wstring();
    }

    std::string GetType() const override { return "orv.test.TableLocalizer"; }

    int calls = 0;

private:
    std::wstring _context;
    Table _table;
    bool _isFinal;
};

// Registers a localizer that the test owns for one scope.
class ScopedRegistration {
public:
    explicit ScopedRegistration(Kestrow::Localizer& localizer) : _localizer(localizer)
    {
        Kestrow::LocalizationManager::GetInstance().AddLocalizer(&_localizer, false);
    }
    ~ScopedRegistration() { Kestrow::LocalizationManager::GetInstance().RemoveLocalizer(&_localizer); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    Kestrow::Localizer& _localizer;
};

} // namespace orv::test
