// The library's own localisation context "Nimbrel", in which its messages are translated.
#pragma once

#include "Nimbrel/NimbrelExport.h"

#include <Kestrow/Localization.h>
#include <Kestrow/LocalizationSetup.h>

namespace orv::Nimbrel {

// Both make sure, on their first call, that the process's localisation manager has the
// system-tools strings localizer. That first call must not race with another one.
NIMBREL_EXPORT const orv::Kestrow::Localization& GetLocalization();
NIMBREL_EXPORT const orv::Kestrow::LocalizationSetup& GetLocalizationSetup();

} // namespace orv::Nimbrel
