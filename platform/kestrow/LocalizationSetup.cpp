// Localisation setups and the user's languages as the environment names them.
#include "Kestrow/LocalizationSetup.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace orv::Kestrow {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and a std::string must not be built from null;
    // unset and empty thus look the same.
    return value ? value : "";
}

// "ll_CC.codeset@modifier" entries separated by ":".
std::string LanguageText()
{
    // The first non-empty variable is used alone; the later ones are not merged into it.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = Variable(name);
        if (!value.empty())
            return value;
    }
    return std::string();
}

void AddOnce(std::vector<std::string>& languages, const std::string& language)
{
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        languages.push_back(language);
}

std::vector<std::string> UserLanguages()
{
    std::vector<std::string> languages;
    const std::string languageText = LanguageText();
    // The views below point into languageText, which therefore has to outlive the loop.
    std::string_view text = languageText;
    while (!text.empty()) {
        const auto end = text.find(':');
        const std::string_view locale = text.substr(0, end);
        // Removes the entry with its ":", or everything left when there is none, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Cuts off codeset and modifier, so "de_AT.UTF-8@euro" becomes "de_AT".
        std::string entry(locale.substr(0, locale.find_first_of(".@")));
        // These names stand for no language; "C.UTF-8" is dropped too, having just been cut to
        // "C".
        if (entry.empty() || entry == "C" || entry == "POSIX")
            continue;
        std::replace(entry.begin(), entry.end(), '_', '-');
        AddOnce(languages, entry);
        // The bare language follows its regional form: "de_AT:en" gives "de-AT", "de", "en".
        // Without a '-' this is the same entry again, which AddOnce ignores.
        AddOnce(languages, entry.substr(0, entry.find('-')));
    }
    return languages;
}

} // namespace

LocalizationSetup::LocalizationSetup(std::wstring context)
    : LocalizationSetup(std::move(context), UserLanguages())
{
}

LocalizationSetup::LocalizationSetup(std::wstring context, std::vector<std::string> languages)
    : _context(std::move(context)), _languages(std::move(languages))
{
}

std::string LocalizationSetup::GetType() const
{
    return "orv.Kestrow.LocalizationSetup";
}

} // namespace orv::Kestrow
