// Localisation setups: the user's languages as the environment names them.
#include "Kestrow/LocalizationSetup.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

using orv::Kestrow::LocalizationSetup;
using orv::test::ScopedEnvironment;

// Sets the locale variables and compares the language list that a LocalizationSetup derives from
// them. The first variable with a value decides, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
// A list passed to the constructor is used instead of the environment.
TEST(LocalizationSetup, LanguagesComeFromTheEnvironment)
{
    // "de_CH.UTF-8:fr" loses its encoding, becomes "de-CH", gains the plain "de" behind it, and
    // "fr" follows. A language already in the list is not repeated, empty items are skipped, and
    // "C" and "POSIX" name no language.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> expected;
    } const cases[] = {
        {"de_CH.UTF-8:fr", "en_US.UTF-8", nullptr, nullptr, {"de-CH", "de", "fr"}},
        {"de_CH:de:en", nullptr, nullptr, nullptr, {"de-CH", "de", "en"}},
        {"", "pt_BR.UTF-8", "de_DE", "fr_FR", {"pt-BR", "pt"}},
        {nullptr, nullptr, "sr_RS@latin", "fr_FR", {"sr-RS", "sr"}},
        {nullptr, nullptr, nullptr, "fr_FR.ISO-8859-1", {"fr-FR", "fr"}},
        {nullptr, nullptr, nullptr, "C.UTF-8", {}},
        {nullptr, nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, nullptr, {}},
        {"::it", nullptr, nullptr, nullptr, {"it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE " << (c.language ? c.language : "(unset)") << " LANG "
                                        << (c.lang ? c.lang : "(unset)"));
        // Named objects, so that the values still hold when the setup is built below. All four
        // variables are set or cleared, which keeps the locale of the machine out of the result.
        const ScopedEnvironment language("LANGUAGE", c.language);
        const ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        const ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        const ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(LocalizationSetup(L"Nimbrel").GetLanguageList(), c.expected);
    }
}

TEST(LocalizationSetup, KeepsContextAndGivenLanguages)
{
    const LocalizationSetup setup(L"Nimbrel", {"de", "en"});
    EXPECT_EQ(setup.GetContext(), L"Nimbrel");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(setup.GetLanguageList(), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(setup.GetType(), "orv.Kestrow.LocalizationSetup");
    EXPECT_EQ(LocalizationSetup(L"Other").GetType(), setup.GetType());
}
