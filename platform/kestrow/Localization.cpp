// A localisation context translating its own texts.
#include "Kestrow/Localization.h"

#include "Kestrow/LocalizationManager.h"

namespace orv::Kestrow {

Localization::Localization(std::wstring context) : LocalizationSetup(std::move(context)) {}

std::wstring Localization::Localize(const std::wstring& text) const
{
    std::wstring translation = LocalizationManager::GetInstance().Localize(text, *this);
    return translation.empty() ? text : translation;
}

} // namespace orv::Kestrow
