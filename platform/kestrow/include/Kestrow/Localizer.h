// The base of the translators that the localisation manager asks.
#pragma once

#include "Kestrow/KestrowExport.h"
#include "Kestrow/LocalizationSetup.h"

#include <string>

namespace orv::Kestrow {

class KESTROW_EXPORT Localizer {
public:
    // The quality of no answer.
    static constexpr unsigned int NoAnswer = 0xFFFFFFFF;

    virtual ~Localizer();

    // The translation of key for the setup, empty when this localizer has none. quality
    // receives the position in the setup's language list of the language answered in
    // (0 the most preferred), NoAnswer without an answer. isFinal receives true when the
    // answer should end the manager's search, so that localizers after this one are not
    // asked; false without an answer.
    virtual std::wstring Localize(const std::wstring& key, const LocalizationSetup& setup, unsigned int& quality,
                                  bool& isFinal) = 0;
    // The kind of localizer, by which the manager is asked whether it has one.
    virtual std::string GetType() const = 0;
};

} // namespace orv::Kestrow
