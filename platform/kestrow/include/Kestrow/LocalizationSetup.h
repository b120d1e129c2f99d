// What a text is to be translated for: the context it belongs to (a library or program,
// such as "Nimbrel") and the user's languages, most preferred first.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <string>
#include <vector>

namespace orv::Kestrow {

class KESTROW_EXPORT LocalizationSetup {
public:
    // The user's languages from the environment: the list in LANGUAGE ("de_CH:fr"), else the
    // message locale (LC_ALL, LC_MESSAGES, LANG). Each entry gives its language with region
    // and then without ("de-CH", "de"); the locales C and POSIX give none.
    explicit LocalizationSetup(std::wstring context);
    // languages: language ids as the translation tables name them, most preferred first.
    LocalizationSetup(std::wstring context, std::vector<std::string> languages);

    // The kind of setup; localizers answer the kinds they know. Every setup made here has
    // the type "orv.Kestrow.LocalizationSetup".
    std::string GetType() const;
    const std::wstring& GetContext() const { return _context; }
    const std::vector<std::string>& GetLanguageList() const { return _languages; }

private:
    std::wstring _context;
    std::vector<std::string> _languages;
};

} // namespace orv::Kestrow
