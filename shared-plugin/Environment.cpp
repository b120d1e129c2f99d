// Folders of the suite and small facts about the user's machine.
#include "Quenmark/Environment.h"

#include "Quenmark/IccProfileInfo.h"
#include "Quenmark/Vz4ProfileInfo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

const char kDefaultSupportFolder[] = "/Library/Application Support/ORV";

QString SupportFolderPath()
{
    const QString relocated = qEnvironmentVariable("ORV_SUPPORT_DIR");
    return relocated.isEmpty() ? QString::fromUtf8(kDefaultSupportFolder) : relocated;
}

bool HoldsProfileNamed(const QString& path, const QString& internalName)
{
    return IccProfileInfo(path).GetInternalName().compare(internalName, Qt::CaseInsensitive) == 0;
}

// The file name that a target ICC profile is installed under. It comes from the
// conversion profile file, so it may name nothing but a file inside the folder.
QString InstallFileName(const IccProfileInfo& target)
{
    QString name = target.GetFileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = target.GetInternalName() + QStringLiteral(".icc");
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// The destination for a profile: its own name unless another profile lies there, then
// the first free name with a number added, so that no other profile is replaced.
QString FreeDestination(const QString& folder, const QString& name, const QString& internalName)
{
    const QString path = folder + QDir::separator() + name;
    if (!QFileInfo::exists(path) || HoldsProfileNamed(path, internalName))
        return path;
    const QFileInfo parts(name);
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    for (int number = 2;; ++number) {
        const QString candidate = folder + QDir::separator() + parts.completeBaseName() + QLatin1Char('-')
                                  + QString::number(number) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Written beside the destination and renamed over it only when every byte is there;
// a failure leaves no partial file behind.
bool WriteWhole(const QString& destination, const QByteArray& bytes)
{
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    QFile written(destination);
    if (written.open(QIODevice::ReadOnly) && written.readAll() == bytes)
        return true;
    written.remove();
    return false;
}

} // namespace

QDir Environment::GetSystemIccProfileFolder()
{
    const QString path = QDir::home().absoluteFilePath(QStringLiteral("Library/ColorSync/Profiles"));
    // When a level cannot be made, the folder stays the one named (and missing), so
    // that nothing is ever written into a level above it.
    QDir().mkpath(path);
    return QDir(path);
}

bool Environment::IccProfileExists(const QString& fileName)
{
    return QFile::exists(CreateAbsolutPathInSystemIccProfileFolder(fileName));
}

QString Environment::CreateAbsolutPathInSystemIccProfileFolder(const QString& fileName)
{
    return GetSystemIccProfileFolder().absolutePath() + QDir::separator() + fileName;
}

bool Environment::IsIccProfileAvailable(const QString& internalName)
{
    // No profile is known by an empty name (a file that cannot be read has one).
    if (internalName.isEmpty())
        return false;
    const QDir folder = GetSystemIccProfileFolder();
    if (!folder.exists())
        return false;
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.icc")}, QDir::Files | QDir::Hidden | QDir::Readable, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        if (HoldsProfileNamed(file.absoluteFilePath(), internalName))
            return true;
    }
    return false;
}

bool Environment::WriteIccToSystemProfileFolder(Vz4ProfileInfo& profile)
{
    if (!QFile::exists(profile.GetFilePath()))
        return false;
    profile.ExtractData();
    const IccProfileInfo target = profile.GetTargetIcc();
    if (IsIccProfileAvailable(target.GetInternalName()))
        return true;
    // Without bytes there is nothing to install, and bytes without a name could never be
    // found again.
    const QByteArray bytes = target.GetIccData();
    if (bytes.isEmpty() || target.GetInternalName().isEmpty())
        return false;
    const QString destination = FreeDestination(GetSystemIccProfileFolder().absolutePath(),
                                                InstallFileName(target), target.GetInternalName());
    return WriteWhole(destination, bytes);
}

QString Environment::GetProfilePath()
{
    return SupportFolderPath() + QStringLiteral("/Profiles");
}

QDir Environment::GetTempDir()
{
    return QDir(SupportFolderPath());
}

QString Environment::GetRandomUniqueFileName(const QString& suffix)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) + suffix;
}

QString Environment::GetUserAccName()
{
    return QString::fromUtf8(qgetenv("USER"));
}

QString Environment::GetLocalComputerName()
{
    return QHostInfo::localHostName();
}

bool Environment::IsNetworkPath(const QString&)
{
    return false;
}

void Environment::OpenExplorer(const QString& path)
{
#ifdef Q_OS_MACOS
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    QProcess::startDetached(opener, {QDir::toNativeSeparators(path)});
}
