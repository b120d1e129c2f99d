// The strings localizer: no tables, so no answers.
#include "Kestrow/Localizers/StringsLocalizer.h"

namespace orv::Kestrow::Localizers {

const std::string StringsLocalizer::Type = "orv.Kestrow.Localizers.StringsLocalizer";

std::wstring StringsLocalizer::Localize(const std::wstring&, const LocalizationSetup&, unsigned int& quality,
                                        bool& isFinal)
{
    // Both outputs are set although there is no answer, so the caller reads defined values; the
    // empty text makes the manager move on to its next localizer.
    quality = NoAnswer;
    isFinal = false;
    return std::wstring();
}

std::string StringsLocalizer::GetType() const
{
    return Type;
}

} // namespace orv::Kestrow::Localizers
