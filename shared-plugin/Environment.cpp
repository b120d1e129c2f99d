// Folders of the suite and small facts about the user's machine.
#include "Quenmark/Environment.h"

#include <QDateTime>
#include <QFile>
#include <QHostInfo>
#include <QProcess>

namespace {

const char kDefaultSupportFolder[] = "/Library/Application Support/ORV";

QString SupportFolderPath()
{
    const QString relocated = qEnvironmentVariable("ORV_SUPPORT_DIR");
    return relocated.isEmpty() ? QString::fromUtf8(kDefaultSupportFolder) : relocated;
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
