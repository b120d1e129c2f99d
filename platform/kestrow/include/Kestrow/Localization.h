// The localisation context of a library or program: its setup, and the translation of its
// own texts through the localisation manager.
#pragma once

#include "Kestrow/LocalizationSetup.h"

namespace orv::Kestrow {

class KESTROW_EXPORT Localization : public LocalizationSetup {
public:
    explicit Localization(std::wstring context);

    // The translation of text, or text itself when no localizer answers.
    std::wstring Localize(const std::wstring& text) const;
};

} // namespace orv::Kestrow
