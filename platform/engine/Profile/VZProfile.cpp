// Values of a conversion profile by key path.
#include "VZEngine/Profile/VZProfile.h"

#include "Format/Base64.h"
#include "Format/VZDocument.h"

#include "Kestrow/UTF.h"

namespace orv::VZEngine::Profile {

namespace {

// Texts were checked as UTF-8 by the XML parser; anything else is replaced, not dropped.
std::wstring Wide(const std::string& text)
{
    // The text is UTF-8 from the document. GetText and GetColorants pass through here, while
    // GetURL hands the UTF-8 on as it is.
    return orv::Kestrow::UTF::UTF8ToWchar_t(text, false);
}

} // namespace

// A null document is accepted: each accessor tests for it and answers as for an absent key.
VZProfile::VZProfile(std::shared_ptr<const Format::VZDocument> document) : document(std::move(document)) {}

VZProfile::VZProfile() = default;

VZProfile::~VZProfile() = default;

std::vector<std::wstring> VZProfile::GetColorants(int side) const
{
    std::vector<std::wstring> names;
    if (document)
        for (const std::string& name : document->GetColorants(side))
            names.push_back(Wide(name));
    return names;
}

std::wstring VZProfile::GetText(const std::string& keyPath) const
{
    // Null stands for both cases, no document and an absent key, so one test below serves them.
    const std::string* text = document ? document->FindText(keyPath) : nullptr;
    return text ? Wide(*text) : std::wstring();
}

std::vector<unsigned char> VZProfile::GetData(const std::string& keyPath) const
{
    const std::string* text = document ? document->FindText(keyPath) : nullptr;
    if (!text)
        return {};
    // Text that does not decode gives an empty vector, just as an absent key does, so a caller
    // cannot tell the two apart from the result.
    return Format::DecodeBase64(*text).value_or(std::vector<unsigned char>());
}

orv::Kestrow::URLFilePath VZProfile::GetURL(const std::string& keyPath) const
{
    const std::string* text = document ? document->FindText(keyPath) : nullptr;
    return text ? orv::Kestrow::URLFilePath(*text) : orv::Kestrow::URLFilePath();
}

} // namespace orv::VZEngine::Profile
