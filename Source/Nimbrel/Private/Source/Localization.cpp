// The library's localisation context and the one-time registration of the strings localizer.
#include "Nimbrel/Localization.h"

#include <Kestrow/LocalizationManager.h>
#include <Kestrow/Localizers/StringsLocalizer.h>

namespace orv::Nimbrel {

namespace {

// Hands out the library's two localisation objects. Both getters run InitializeLocalizer first, so
// the strings localizer is registered before a caller can use either object.
const orv::Kestrow::Localization o_localization(L"Nimbrel");
const orv::Kestrow::LocalizationSetup o_localizationSetup(L"Nimbrel");

void InitializeLocalizer()
{
    static bool registered = false;
    if (registered)
        return;
    orv::Kestrow::LocalizationManager& manager = orv::Kestrow::LocalizationManager::GetInstance();
    // The program may already have added a localizer of this type, in which case it is kept and no
    // second one is added.
    if (!manager.HasLocalizer(orv::Kestrow::Localizers::StringsLocalizer::Type))
        manager.AddLocalizer(new orv::Kestrow::Localizers::StringsLocalizer, true);
    // Set last, so that an exception during registration leaves the next call to try again.
    registered = true;
}

} // namespace

const orv::Kestrow::Localization& GetLocalization()
{
    InitializeLocalizer();
    return o_localization;
}

const orv::Kestrow::LocalizationSetup& GetLocalizationSetup()
{
    InitializeLocalizer();
    return o_localizationSetup;
}

} // namespace orv::Nimbrel
