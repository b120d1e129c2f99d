// Reading the conversion of a conversion profile.
#include "ConversionSettings.h"

#include "Format/FormatNames.h"
#include "VZEngine/Exception.h"

#include "Kestrow/UTF.h"

namespace orv::VZEngine::Engine {

namespace {

// The format's names are compared as narrow strings; callers keep the wide original for their
// error messages.
std::string Utf8(const std::wstring& text)
{
    return orv::Kestrow::UTF::Wchar_tToUTF8(text, false);
}

// Only emptiness is tested: the bytes are not parsed here, so a malformed ICC profile still
// passes. The text in what completes the sentence "holds no ...".
std::vector<unsigned char> RequireData(const Profile::VZProfile& profile, const std::string& key, const wchar_t* what)
{
    std::vector<unsigned char> bytes = profile.GetData(key);
    if (bytes.empty())
        throw Exception(std::wstring(L"The conversion profile holds no ") + what);
    return bytes;
}

} // namespace

// Checks method, intent, compensation and then profile data, throwing at the first that fails, so
// a caller never receives half-filled settings.
ConversionSettings ConversionSettings::Read(const Profile::VZProfile& profile)
{
    using namespace Format;
    ConversionSettings settings;

    const std::wstring method = profile.GetText(std::string(kMethodKey));
    const std::string methodName = Utf8(method);
    if (methodName != kMethodIccProfiles && methodName != kMethodDeviceLink)
        throw Exception(L"The conversion profile names no known conversion method (\"" + method + L"\")");
    settings.deviceLink = methodName == kMethodDeviceLink;

    const std::wstring intent = profile.GetText(std::string(kIntentKey));
    const std::optional<unsigned> intentNumber = IntentFromName(Utf8(intent));
    // This tests whether a number was found, not its value, so an intent numbered 0 is accepted.
    if (!intentNumber)
        throw Exception(L"The conversion profile names no known rendering intent (\"" + intent + L"\")");
    settings.intent = *intentNumber;

    const std::wstring compensation = profile.GetText(std::string(kBlackPointCompensationKey));
    const std::string compensationName = Utf8(compensation);
    // Any other text is refused rather than read as false.
    if (compensationName != kTrue && compensationName != kFalse)
        throw Exception(L"The conversion profile's black-point compensation is neither true nor false (\"" +
                        compensation + L"\")");
    settings.blackPointCompensation = compensationName == kTrue;

    // Only the data the chosen method uses is demanded: a device link conversion passes without
    // source or target profiles, and those fields stay unset. Side 0 is the source, side 1 the
    // target.
    if (settings.deviceLink) {
        settings.link = RequireData(profile, std::string(kDeviceLinkDataKey), L"device link ICC profile");
    } else {
        settings.source = RequireData(profile, SideKey(0, kIccDataKey), L"source ICC profile");
        settings.target = RequireData(profile, SideKey(1, kIccDataKey), L"target ICC profile");
    }
    return settings;
}

} // namespace orv::VZEngine::Engine
