// Translation through the localisation manager, then one pass that fills in the arguments.
#include "Kestrow/LocalizableStringFormattable.h"

#include "Kestrow/LocalizationManager.h"

namespace orv::Kestrow {

LocalizableStringFormattable::LocalizableStringFormattable(std::wstring text, FormattableList arguments,
                                                           LocalizationSetup setup)
    : _text(std::move(text)), _arguments(std::move(arguments)), _setup(std::move(setup))
{
}

std::wstring LocalizableStringFormattable::GetString() const
{
    std::wstring pattern = LocalizationManager::GetInstance().Localize(_text, _setup);
    // An empty answer means that no localizer had a translation, so the untranslated text serves
    // as the pattern.
    if (pattern.empty())
        pattern = _text;

    std::wstring text;
    text.reserve(pattern.size());
    // Inserted argument texts are not scanned again, so a "%0" inside an argument stays as it is.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // One digit is read: "%12" is argument 1 followed by "2".
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] >= L'0' && pattern[i + 1] <= L'9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - L'0');
            // A placeholder without an argument is copied literally, while one whose argument is
            // null disappears.
            if (index < _arguments.size()) {
                if (_arguments[index])
                    text += _arguments[index]->GetString();
                // Steps onto the digit; the loop's own step then moves past it.
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

} // namespace orv::Kestrow
