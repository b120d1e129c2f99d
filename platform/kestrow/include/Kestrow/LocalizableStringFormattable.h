// A text in the program's own words, translated when it is shown and completed with its
// arguments.
#pragma once

#include "Kestrow/Formattable.h"
#include "Kestrow/LocalizationSetup.h"

namespace orv::Kestrow {

class KESTROW_EXPORT LocalizableStringFormattable : public Formattable {
public:
    LocalizableStringFormattable(std::wstring text, FormattableList arguments, LocalizationSetup setup);

    // The translation that the localisation manager gives for the text in the setup, or the
    // text itself when no localizer answers; then each %0 to %9 is replaced by that
    // argument's text. A % without a digit, or with the digit of a missing argument, stays
    // as it is; the arguments' texts are inserted as they are, never scanned for % again.
    std::wstring GetString() const override;

private:
    std::wstring _text;
    FormattableList _arguments;
    LocalizationSetup _setup;
};

} // namespace orv::Kestrow
