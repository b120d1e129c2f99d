// ICC profile descriptions, read through the profile library.
#include "Quenmark/IccProfileInfo.h"

#include "ProfileEditing/ColorSpace.h"
#include "Quenmark/RegularFile.h"

#include "ICCConversion/ProfileEditing/Profile.h"
#include "ICCConversion/ProfileEditing/ProfileInfo.h"
#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/OSFilePath.h"

#include <QFile>
#include <QtEndian>

#include <utility>

namespace {

using ORV::ICCConversion::ProfileEditing::Profile;
using ORV::ICCConversion::ProfileEditing::ProfileInfo;

// Serves both ways in, the bytes in memory and the file on disk, so a description comes out the
// same whichever constructor made the record.
QString DescriptionOf(Profile& profile)
{
    return QString::fromStdWString(ProfileInfo(profile).GetInfo(ProfileInfo::Description));
}

// Colour spaces are interned: the standard spaces are recognised by identity.
QString ColorSpaceNameOf(Profile& profile)
{
    const auto space = ORV::ICCConversion::ProfileEditing::ColorSpace(profile).GetTarget();
    // The null test comes first because GetTarget may give no space. A space that is neither of
    // the two standard ones leaves the name empty.
    if (space && space == orv::ColorTypes::ColorSpace::GetStandardRGB())
        return QStringLiteral("RGB");
    if (space && space == orv::ColorTypes::ColorSpace::GetStandardCMYK())
        return QStringLiteral("CMYK");
    return {};
}

// Little CMS opens a profile that was cut short and reads what is left of it; a profile
// counts only when it is whole, as long as its header says.
bool IsWhole(const QByteArray& head, qint64 size)
{
    // The length test must come first, since the conversion reads four bytes. Bytes 00 00 02 30
    // announce 560: a size of 559 is refused, while 560 or more passes, so trailing bytes do no
    // harm.
    return head.size() >= 4 && qFromBigEndian<quint32>(head.constData()) <= size;
}

} // namespace

IccProfileInfo::IccProfileInfo() = default;

// Takes the names as given and reads no profile, so GetIccData stays empty for such a record.
IccProfileInfo::IccProfileInfo(const QString& fileName, const QString& internalName, const QString& colorSpace)
    : internalName(internalName)
    , colorSpace(colorSpace)
    , fileName(fileName)
{
}

IccProfileInfo::IccProfileInfo(const QString& fileName, QByteArray data)
    : iccData(std::move(data))
    , fileName(fileName)
{
    ExtractInternalName();
    ExtractColorSpace();
}

// Keeps only the names found in the file: iccData is not filled, unlike in the constructor that
// takes bytes.
IccProfileInfo::IccProfileInfo(const QString& fileName)
    : fileName(fileName)
{
    ExtractInfoFromFile();
}

IccProfileInfo::IccProfileInfo(const IccProfileInfo& other) = default;
IccProfileInfo& IccProfileInfo::operator=(const IccProfileInfo& other) = default;

QByteArray IccProfileInfo::GetIccData() const
{
    return iccData;
}

QString IccProfileInfo::GetInternalName() const
{
    return internalName;
}

QString IccProfileInfo::GetColorSpace() const
{
    return colorSpace;
}

QString IccProfileInfo::GetFileName() const
{
    return fileName;
}

QString IccProfileInfo::GetDisplayName() const
{
    return internalName.isEmpty() ? fileName : internalName;
}

bool IccProfileInfo::operator==(const IccProfileInfo& other) const
{
    // Records are equal when their display names match exactly, case included, even if they come
    // from different files or hold different bytes.
    return GetDisplayName() == other.GetDisplayName();
}

void IccProfileInfo::ExtractInternalName()
{
    // Empty or shortened data leaves internalName as it was, and GetDisplayName then falls back on
    // the file name.
    if (!IsWhole(iccData, iccData.size()))
        return;
    Profile profile(iccData.constData(), static_cast<unsigned int>(iccData.size()));
    internalName = DescriptionOf(profile);
}

void IccProfileInfo::ExtractColorSpace()
{
    if (!IsWhole(iccData, iccData.size()))
        return;
    Profile profile(iccData.constData(), static_cast<unsigned int>(iccData.size()));
    colorSpace = ColorSpaceNameOf(profile);
}

void IccProfileInfo::ExtractInfoFromFile()
{
    const orv::Kestrow::OSFilePath path(orv::Kestrow::ConvertFilePath().ConvertToOSPathString(fileName.toStdWString()),
                                        orv::Kestrow::OSFilePath::POSIXPathType);
    // Only a regular file is opened: a pipe under a profile's name would block the lookup.
    QFile file;
    // The order matters: the four header bytes can be read only once the file is open. Either
    // failure leaves both names empty.
    if (OpenRegularFile(fileName, &file, nullptr) != RegularFileStatus::Opened || !IsWhole(file.read(4), file.size()))
        return;
    Profile profile(path);
    if (!profile.Load())
        return;
    internalName = DescriptionOf(profile);
    colorSpace = ColorSpaceNameOf(profile);
}
