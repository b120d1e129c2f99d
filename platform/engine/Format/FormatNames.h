// The vocabulary of conversion profile files: element names, key paths and the values of
// the conversion, shared by the reader, the writer and the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::VZEngine::Format {

inline constexpr std::string_view kRootElement = "VZ4Profile";
inline constexpr std::string_view kFormatVersionAttribute = "formatVersion";
inline constexpr std::string_view kFormatVersion = "1";

inline constexpr std::string_view kProfileTypeKey = "VZ4ProfileType";
inline constexpr std::string_view kDescriptionKey = "Description";
// Below a side's element: the ICC profile of that side and its colorant list.
inline constexpr std::string_view kIccDataKey = "ICCProfile/Data";
inline constexpr std::string_view kIccUrlKey = "ICCProfile/URL";
inline constexpr std::string_view kIccDescTagKey = "ICCProfile/ICCDescTag";
inline constexpr std::string_view kColorantsElement = "Colorants";
inline constexpr std::string_view kColorantElement = "Colorant";

inline constexpr std::string_view kMethodKey = "Conversion/Method";
inline constexpr std::string_view kIntentKey = "Conversion/RenderingIntent";
inline constexpr std::string_view kBlackPointCompensationKey = "Conversion/BlackPointCompensation";
inline constexpr std::string_view kDeviceLinkDataKey = "Conversion/DeviceLink/Data";

inline constexpr std::string_view kMethodIccProfiles = "ICCProfiles";
inline constexpr std::string_view kMethodDeviceLink = "DeviceLink";
inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kFalse = "false";

// Side 0 is the input of the conversion ("Source"), side 1 its output ("Target"); any
// other number names no side and gives an empty text.
std::string_view SideElement(int side);
// A key below a side's element ("Source/ICCProfile/Data"); empty for no side.
std::string SideKey(int side, std::string_view key);

// The ICC rendering intents by name: 0 perceptual, 1 relative colorimetric, 2 saturation,
// 3 absolute colorimetric.
std::optional<unsigned> IntentFromName(std::string_view name);

} // namespace orv::VZEngine::Format
