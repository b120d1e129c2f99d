// The localizer for the strings tables of programs. The suite ships no strings tables, so it
// answers nothing; it is registered so that the manager has its standard localizer.
#pragma once

#include "Kestrow/Localizer.h"

namespace orv::Kestrow::Localizers {

class KESTROW_EXPORT StringsLocalizer : public Localizer {
public:
    // "orv.Kestrow.Localizers.StringsLocalizer"
    static const std::string Type;

    std::wstring Localize(const std::wstring& key, const LocalizationSetup& setup, unsigned int& quality,
                          bool& isFinal) override;
    std::string GetType() const override;
};

} // namespace orv::Kestrow::Localizers
