// Conversion-profile records, read through the profile library.
#include "Quenmark/Vz4ProfileInfo.h"

#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"
#include "VZEngine/Exception.h"
#include "VZEngine/Profile/VZFile.h"
#include "VZEngine/Profile/VZProfile.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

namespace {

using orv::VZEngine::Profile::VZProfile;

// The two RGB lists matter only for a side without embedded ICC bytes, where the type alone
// decides its colour space. RGBProofing, for one, gives an RGB source and a CMYK target.
const QStringList kRgbSourceTypes = {"SeparateRGB", "RGB2CMYK", "RGBProofing", "OptimizeRGB", "RGB2RGB"};
const QStringList kRgbTargetTypes = {"CMYK2RGB", "OptimizeRGB", "RGB2RGB"};
// Shares no entry with kSupportedTypes. A type found in neither list ends as StatusInvalidType.
const QStringList kUnsupportedTypes = {"CMYKProofing", "RGBProofing", "OptimizeRGB", "RGB2RGB"};
const QStringList kSupportedTypes = {"SeparateRGB", "RGB2CMYK", "CMYK2CMYK", "CMYK2RGB",
                                     "UCRAndGCR", "TessavorGravure", "TessavorOffset"};

// One side's ICC profile: embedded bytes, or else only the description that names it.
IccProfileInfo ReadIcc(const VZProfile& profile, const std::string& side, bool rgbWithoutBytes)
{
    // The side is the first part of the key, so "Source" reads "Source/ICCProfile/Data".
    const std::vector<unsigned char> bytes = profile.GetData(side + "/ICCProfile/Data");
    if (!bytes.empty()) {
        const QString fileName = QString::fromStdWString(profile.GetURL(side + "/ICCProfile/URL").GetFileName());
        // QByteArray copies the bytes here, so the record outlives the local vector. The colour
        // space then comes from the profile itself and rgbWithoutBytes is ignored.
        return IccProfileInfo(fileName, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<int>(bytes.size())));
    }
    // With no file name, the description tag serves as the internal name and so as the display
    // name.
    return IccProfileInfo(QString(), QString::fromStdWString(profile.GetText(side + "/ICCProfile/ICCDescTag")),
                          rgbWithoutBytes ? QStringLiteral("RGB") : QStringLiteral("CMYK"));
}

} // namespace

Vz4ProfileInfo::Vz4ProfileInfo() = default;

Vz4ProfileInfo::Vz4ProfileInfo(const QString& filePath)
    : filePath(filePath)
{
    // Must run first, because the naming step reads the type, description and ICC records filled
    // here. After a failed read the type is empty, no naming branch applies, and GetDisplayName
    // falls back on the path.
    ExtractData();
    SetConversionCaseAndDisplayName();
}

// Builds the record from values already known, without opening the file. The validate status is
// not worked out here and keeps its initial value.
Vz4ProfileInfo::Vz4ProfileInfo(const QString& filePath, qint64 size, const QString& profileType,
                               const QString& description, const IccProfileInfo& sourceIcc,
                               const IccProfileInfo& targetIcc)
    : filePath(filePath)
    , size(size)
    , profileType(profileType)
    , description(description)
    , sourceIcc(sourceIcc)
    , targetIcc(targetIcc)
{
    SetConversionCaseAndDisplayName();
}

// The description goes through GetDescription, so a copy of a record without one carries the file
// name in its place. The display name is copied, not worked out again.
Vz4ProfileInfo::Vz4ProfileInfo(const Vz4ProfileInfo& other)
    : filePath(other.filePath)
    , size(other.size)
    , profileType(other.profileType)
    , description(other.GetDescription())
    , sourceIcc(other.sourceIcc)
    , targetIcc(other.targetIcc)
    , conversionCase(other.conversionCase)
    , displayName(other.displayName)
    , validateStatus(other.validateStatus)
{
}

Vz4ProfileInfo& Vz4ProfileInfo::operator=(const Vz4ProfileInfo& other) = default;

void Vz4ProfileInfo::ExtractData()
{
    const orv::Kestrow::OSFilePath path(
        orv::Kestrow::ConvertFilePath().ConvertToOSPathString(filePath.toStdWString()),
        orv::Kestrow::OSFilePath::POSIXPathType);
    // Each early return below sets a status and leaves the type, description and ICC records
    // unfilled.
    if (!path.IsValid()) {
        validateStatus = StatusFileNotFound;
        return;
    }
    orv::VZEngine::Profile::VZFile file(path);
    // A profile that memory ran out for (the library's exception) is not loadable here, as
    // any other; this record is made on the catalog's worker thread, which nothing thrown
    // may leave.
    bool loaded = false;
    try {
        loaded = file.Load();
    } catch (const orv::VZEngine::Exception&) {
    }
    const std::shared_ptr<VZProfile> profile = loaded ? file.GetProfile() : nullptr;
    if (!profile) {
        validateStatus = StatusNotLoadable;
        return;
    }
    // Checked before the type is read, so a profile with other inks is invalid even when its type
    // is a supported one.
    if (!AreColorantsCmyk(profile)) {
        validateStatus = StatusInvalidType;
        return;
    }

    profileType = QString::fromStdWString(profile->GetText("VZ4ProfileType"));
    description = QString::fromStdWString(profile->GetText("Description"));
    // Needs profileType from above, which decides the colour space of a side that has no bytes.
    sourceIcc = ReadIcc(*profile, "Source", kRgbSourceTypes.contains(profileType));
    targetIcc = ReadIcc(*profile, "Target", kRgbTargetTypes.contains(profileType));

    // An unsupported type keeps the data read above; only its status tells it apart. The last
    // branch moves on only from StatusNotValidated, so a status set earlier is not overwritten.
    if (kUnsupportedTypes.contains(profileType))
        validateStatus = StatusUnsupportedType;
    else if (!kSupportedTypes.contains(profileType))
        validateStatus = StatusInvalidType;
    else if (validateStatus == StatusNotValidated)
        validateStatus = StatusValid;
}

bool Vz4ProfileInfo::AreColorantsCmyk(const std::shared_ptr<VZProfile>& profile)
{
    if (!profile)
        return false;
    const std::vector<std::wstring> names = profile->GetColorants(VZProfile::OutputSide);
    const auto count = [&names](const wchar_t* name) {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    };
    // The inks may come in any order, but each name must be one of the four. Cyan, Magenta, Yellow
    // and Black give 4 of 4 and pass; with Orange instead of Black it is 3 of 4 and fails. Black
    // alone may be absent.
    const std::size_t known = count(L"Cyan") + count(L"Magenta") + count(L"Yellow") + count(L"Black");
    return (names.size() == 3 || names.size() == 4) && known == names.size() && count(L"Cyan") > 0
           && count(L"Magenta") > 0 && count(L"Yellow") > 0;
}

void Vz4ProfileInfo::SetConversionCaseAndDisplayName()
{
    const QString name = description.isEmpty() ? GetFileName() : description;
    // The default also stands for the UCRAndGCR and Tessavor types, and for a type that no branch
    // below matches.
    conversionCase = CaseCmykToCmyk;
    if (IsRgbToCmykProfile()) {
        conversionCase = CaseRgbToCmyk;
        displayName = targetIcc.GetInternalName() + " " + name;
    } else if (IsCmykToCmykProfile()) {
        // The target's name is put in front only when it tells something new. Source "A" and
        // target "B" with name "Job" give "B Job"; "A" and "a" give just "Job".
        const bool sameIcc = sourceIcc.GetInternalName().compare(targetIcc.GetInternalName(), Qt::CaseInsensitive) == 0;
        displayName = sameIcc ? name : targetIcc.GetInternalName() + " " + name;
    } else if (IsCmykToRgbProfile()) {
        conversionCase = CaseCmykToRgb;
        displayName = targetIcc.GetInternalName() + " " + name;
    } else if (IsTessavProfile()) {
        displayName = name;
    }
}

QString Vz4ProfileInfo::GetFilePath() const
{
    return filePath;
}

QString Vz4ProfileInfo::GetProfileType() const
{
    return profileType;
}

IccProfileInfo Vz4ProfileInfo::GetSourceIcc() const
{
    return sourceIcc;
}

IccProfileInfo Vz4ProfileInfo::GetTargetIcc() const
{
    return targetIcc;
}

ConversionCase Vz4ProfileInfo::GetCase() const
{
    return static_cast<ConversionCase>(conversionCase);
}

int Vz4ProfileInfo::GetValidateStatus() const
{
    return validateStatus;
}

QString Vz4ProfileInfo::GetFileName() const
{
    return QFileInfo(filePath).fileName();
}

QString Vz4ProfileInfo::GetDescription() const
{
    return description.isEmpty() ? GetFileName() : description;
}

QString Vz4ProfileInfo::GetDisplayName()
{
    // Not const, because the fallback and the stripped name are stored back in the record.
    if (displayName.isEmpty())
        displayName = filePath;
    // Takes out every occurrence in any case, not just an ending: "Coated.ICC Job" becomes "Coated
    // Job".
    displayName.remove(QStringLiteral(".icc"), Qt::CaseInsensitive);
    return displayName;
}

qint64 Vz4ProfileInfo::GetSize()
{
    // Zero means not yet known, so the disk is asked on first use and a size found is kept. A
    // missing file stays at 0 and is looked up again on the next call.
    if (size == 0 && QFileInfo(filePath).isFile())
        size = QFileInfo(filePath).size();
    return size;
}

bool Vz4ProfileInfo::IsProfileType(const QString& type) const
{
    return profileType == type;
}

bool Vz4ProfileInfo::IsRgbToCmykProfile() const
{
    return IsProfileType("SeparateRGB") || IsProfileType("RGB2CMYK");
}

bool Vz4ProfileInfo::IsCmykToCmykProfile() const
{
    return IsProfileType("CMYK2CMYK");
}

bool Vz4ProfileInfo::IsCmykToRgbProfile() const
{
    return IsProfileType("CMYK2RGB");
}

bool Vz4ProfileInfo::IsTessavProfile() const
{
    return IsProfileType("UCRAndGCR") || IsProfileType("TessavorGravure") || IsProfileType("TessavorOffset");
}

bool Vz4ProfileInfo::IsReseparationProfile() const
{
    // The names are compared with case here, whereas SetConversionCaseAndDisplayName ignores it.
    return IsCmykToCmykProfile() && sourceIcc.GetInternalName() == targetIcc.GetInternalName();
}

bool Vz4ProfileInfo::IsSourceRGB() const
{
    // An embedded profile in some other colour space makes both this and IsSourceCMYK false, so
    // one is not the opposite of the other.
    return sourceIcc.GetColorSpace() == "RGB";
}

bool Vz4ProfileInfo::IsSourceCMYK() const
{
    return sourceIcc.GetColorSpace() == "CMYK";
}

bool Vz4ProfileInfo::operator==(const Vz4ProfileInfo& other) const
{
    // The folder plays no part: "/a/p" and "/b/p" are equal.
    return GetFileName() == other.GetFileName();
}
