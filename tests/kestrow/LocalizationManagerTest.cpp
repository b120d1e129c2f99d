// The process's localisation manager: one instance, registration with and without
// ownership, and which localizer's answer wins.
#include "Kestrow/Localization.h"
#include "Kestrow/LocalizationManager.h"
#include "Kestrow/Localizers/StringsLocalizer.h"

#include "TableLocalizer.h"

#include <gtest/gtest.h>

using orv::Kestrow::Localization;
using orv::Kestrow::LocalizationManager;
using orv::Kestrow::LocalizationSetup;
using orv::Kestrow::Localizer;
using orv::Kestrow::Localizers::StringsLocalizer;
using orv::test::ScopedRegistration;
using orv::test::TableLocalizer;

namespace {

// Tells when it is deleted.
class WatchedLocalizer : public Localizer {
public:
    // Keeps a reference, so the flag must outlive the localizer. The tests therefore declare the
    // flag first.
    explicit WatchedLocalizer(bool& deleted) : _deleted(deleted) {}
    ~WatchedLocalizer() override { _deleted = true; }
    // Gives no answer, so it can stay registered without affecting any translation.
    std::wstring Localize(const std::wstring&, const LocalizationSetup&, unsigned int& quality, bool& isFinal) override
    {
        quality = NoAnswer;
        isFinal = false;
        return std::wstring();
    }
    // Shared by all instances, so HasLocalizer stays true until the last of them is removed.
    std::string GetType() const override { return "orv.test.WatchedLocalizer"; }

private:
    bool& _deleted;
};

// The order is the preference. TableLocalizer reports the index of the matching language as its
// quality: 0 for de-CH, 1 for de, 2 for en, where a lower number is better.
const LocalizationSetup German(L"Test", {"de-CH", "de", "en"});

} // namespace

TEST(LocalizationManager, IsOneInstance)
{
    EXPECT_EQ(&LocalizationManager::GetInstance(), &LocalizationManager::GetInstance());
}

TEST(LocalizationManager, DeletesOnlyTheLocalizersItOwns)
{
    // The manager lives as long as the process, so each test must take out what it puts in, or
    // later tests would see it.
    auto& manager = LocalizationManager::GetInstance();
    bool ownedDeleted = false;
    bool borrowedDeleted = false;
    // Allocated with new because the manager deletes it on removal; the borrowed one below lives
    // on the stack and must not be deleted.
    auto* owned = new WatchedLocalizer(ownedDeleted);
    WatchedLocalizer borrowed(borrowedDeleted);
    manager.AddLocalizer(owned, true);
    manager.AddLocalizer(&borrowed, false);
    EXPECT_TRUE(manager.HasLocalizer("orv.test.WatchedLocalizer"));

    EXPECT_TRUE(manager.RemoveLocalizer(&borrowed));
    EXPECT_FALSE(borrowedDeleted);
    EXPECT_TRUE(manager.HasLocalizer("orv.test.WatchedLocalizer"));   // the owned one is still there

    EXPECT_TRUE(manager.RemoveLocalizer(owned));
    // Read from the flag, since the localizer itself no longer exists.
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(manager.HasLocalizer("orv.test.WatchedLocalizer"));
}

TEST(LocalizationManager, ALocalizerIsRegisteredOnce)
{
    auto& manager = LocalizationManager::GetInstance();
    bool deleted = false;
    auto* localizer = new WatchedLocalizer(deleted);
    manager.AddLocalizer(localizer, true);
    manager.AddLocalizer(localizer, true);   // would otherwise be deleted twice
    // One removal must undo both additions; a second entry would keep a pointer to the deleted
    // object.
    EXPECT_TRUE(manager.RemoveLocalizer(localizer));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(manager.HasLocalizer("orv.test.WatchedLocalizer"));
    EXPECT_FALSE(manager.RemoveLocalizer(localizer));
}

TEST(LocalizationManager, IgnoresANullLocalizer)
{
    auto& manager = LocalizationManager::GetInstance();
    manager.AddLocalizer(nullptr, true);
    // Shows that the null pointer was not stored: there is nothing to remove.
    EXPECT_FALSE(manager.RemoveLocalizer(nullptr));
}

TEST(LocalizationManager, StringsLocalizerRegistersOnceAndAnswersNothing)
{
    auto& manager = LocalizationManager::GetInstance();
    // With an instance already registered, the check after AddLocalizer would prove nothing.
    ASSERT_FALSE(manager.HasLocalizer(StringsLocalizer::Type));
    auto* strings = new StringsLocalizer;
    EXPECT_EQ(strings->GetType(), StringsLocalizer::Type);
    EXPECT_EQ(StringsLocalizer::Type, "orv.Kestrow.Localizers.StringsLocalizer");
    manager.AddLocalizer(strings, true);
    EXPECT_TRUE(manager.HasLocalizer(StringsLocalizer::Type));
    // An empty string is the manager's way of saying that no localizer had an answer.
    EXPECT_EQ(manager.Localize(L"Open", German), L"");
    EXPECT_TRUE(manager.RemoveLocalizer(strings));
}

TEST(LocalizationManager, TheMostPreferredLanguageWins)
{
    // For "Open" the English table answers with quality 2 and the German one with 1, so German
    // wins although it was registered second.
    TableLocalizer english(L"Test", {{{"en", L"Open"}, L"Open (en)"}});
    TableLocalizer german(L"Test", {{{"de", L"Open"}, L"\u00D6ffnen"}, {{"de", L"Close"}, L"Schlie\u00DFen"}});
    ScopedRegistration first(english);
    ScopedRegistration second(german);
    auto& manager = LocalizationManager::GetInstance();
    EXPECT_EQ(manager.Localize(L"Open", German), L"\u00D6ffnen");
    EXPECT_EQ(manager.Localize(L"Close", German), L"Schlie\u00DFen");
    // With the languages swapped, English has index 0 and wins.
    EXPECT_EQ(manager.Localize(L"Open", LocalizationSetup(L"Test", {"en", "de"})), L"Open (en)");
    // The language matches but the context does not, so both tables decline.
    EXPECT_EQ(manager.Localize(L"Open", LocalizationSetup(L"Other", {"de"})), L"");
    EXPECT_EQ(manager.Localize(L"Save", German), L"");
}

TEST(LocalizationManager, AnEarlierLocalizerWinsATie)
{
    // Both answer with quality 1, so only the order of registration decides. A later answer has to
    // be strictly better to replace an earlier one.
    TableLocalizer first(L"Test", {{{"de", L"Open"}, L"erster"}});
    TableLocalizer second(L"Test", {{{"de", L"Open"}, L"zweiter"}});
    ScopedRegistration one(first);
    ScopedRegistration two(second);
    EXPECT_EQ(LocalizationManager::GetInstance().Localize(L"Open", German), L"erster");
}

TEST(LocalizationManager, AFinalAnswerEndsTheSearch)
{
    // Matches only "en", quality 2, while the table below could offer quality 1. The final flag
    // stops the search before that one is asked, which its call count shows.
    TableLocalizer finalAnswer(L"Test", {{{"en", L"Open"}, L"Open (final)"}}, true);
    TableLocalizer better(L"Test", {{{"de", L"Open"}, L"\u00D6ffnen"}});
    ScopedRegistration one(finalAnswer);
    ScopedRegistration two(better);
    EXPECT_EQ(LocalizationManager::GetInstance().Localize(L"Open", German), L"Open (final)");
    EXPECT_EQ(better.calls, 0);
    // Without an answer the flag ends nothing.
    EXPECT_EQ(LocalizationManager::GetInstance().Localize(L"Open", LocalizationSetup(L"Test", {"de"})),
              L"\u00D6ffnen");
}

TEST(LocalizationManager, AnswerInTheFirstLanguageEndsTheSearch)
{
    // Index 0 is the best possible quality, so nothing later could improve on it and the search
    // stops even without the final flag.
    TableLocalizer first(L"Test", {{{"de-CH", L"Open"}, L"\u00D6ffnen (CH)"}});
    TableLocalizer second(L"Test", {{{"de-CH", L"Open"}, L"zweiter"}});
    ScopedRegistration one(first);
    ScopedRegistration two(second);
    EXPECT_EQ(LocalizationManager::GetInstance().Localize(L"Open", German), L"\u00D6ffnen (CH)");
    EXPECT_EQ(second.calls, 0);
}

TEST(Localization, TranslatesItsOwnTextsOrKeepsThem)
{
    const Localization localization(L"Test");
    EXPECT_EQ(localization.GetContext(), L"Test");
    // Unlike the manager, Localization returns the key when there is no translation.
    EXPECT_EQ(localization.Localize(L"Open"), L"Open");
    TableLocalizer anyLanguage(L"Test", {});
    ScopedRegistration registration(anyLanguage);
    EXPECT_EQ(localization.Localize(L"Open"), L"Open");
    // Exactly one call, as the first Localize ran before the registration. It proves that the
    // unchanged text came after asking the localizer and not from skipping it.
    EXPECT_EQ(anyLanguage.calls, 1);
}
