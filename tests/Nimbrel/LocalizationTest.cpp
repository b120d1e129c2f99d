// The library's localisation context and the one-time registration of the strings
// localizer. Each case runs in a fresh process (a death test re-executing the binary), so
// that no earlier use of the library has registered anything.
#include "Nimbrel/Localization.h"

#include <Kestrow/LocalizationManager.h>
#include <Kestrow/Localizers/StringsLocalizer.h>

#include <gtest/gtest.h>

#include <cstdlib>

using orv::Kestrow::LocalizationManager;
using orv::Kestrow::Localizers::StringsLocalizer;

namespace {

// Stands in for a strings localizer that someone registered before the library.
class EarlierStringsLocalizer : public orv::Kestrow::Localizer {
public:
    std::wstring Localize(const std::wstring&, const orv::Kestrow::LocalizationSetup&, unsigned int& quality,
                          bool& isFinal) override
    {
        quality = NoAnswer;
        isFinal = false;
        return std::wstring();
    }
    std::string GetType() const override { return StringsLocalizer::Type; }
};

class Localization : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(Localization, ContextIsNimbrel)
{
    EXPECT_EQ(orv::Nimbrel::GetLocalization().GetContext(), L"Nimbrel");
    EXPECT_EQ(orv::Nimbrel::GetLocalizationSetup().GetContext(), L"Nimbrel");
    EXPECT_EQ(&orv::Nimbrel::GetLocalizationSetup(), &orv::Nimbrel::GetLocalizationSetup());
}

TEST_F(Localization, RegistersTheStringsLocalizerOnFirstUse)
{
    EXPECT_EXIT(
        {
            const bool before = LocalizationManager::GetInstance().HasLocalizer(StringsLocalizer::Type);
            orv::Nimbrel::GetLocalization();
            orv::Nimbrel::GetLocalizationSetup();
            const bool after = LocalizationManager::GetInstance().HasLocalizer(StringsLocalizer::Type);
            std::exit(!before && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Localization, KeepsAStringsLocalizerAlreadyRegistered)
{
    EXPECT_EXIT(
        {
            EarlierStringsLocalizer earlier;
            LocalizationManager& manager = LocalizationManager::GetInstance();
            manager.AddLocalizer(&earlier, false);
            orv::Nimbrel::GetLocalization();
            orv::Nimbrel::GetLocalization();
            // With the earlier one removed, none is left: the library added none.
            const bool removed = manager.RemoveLocalizer(&earlier);
            std::exit(removed && !manager.HasLocalizer(StringsLocalizer::Type) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
