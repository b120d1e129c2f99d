// The suite's fixed folders and the user's ICC profile folder. The support folder is
// "/Library/Application Support/ORV" unless the environment variable ORV_SUPPORT_DIR
// names another; the profile folder is always its sub-folder "Profiles".
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QDir>
#include <QString>

class Vz4ProfileInfo;

class QUENMARK_EXPORT Environment {
public:
    Environment() = delete;

    // HOME/Library/ColorSync/Profiles; missing levels are created, so that profiles
    // are never written into a level above it.
    static QDir GetSystemIccProfileFolder();
    // A file of that name exists in the system ICC profile folder.
    static bool IccProfileExists(const QString& fileName);
    static QString CreateAbsolutPathInSystemIccProfileFolder(const QString& fileName);
    // A readable "*.icc" file of the folder has this internal name, ignoring case.
    static bool IsIccProfileAvailable(const QString& internalName);
    // Installs the conversion profile's target ICC profile (reading the record again from
    // its file). True when it is installed already or was written whole; it never
    // replaces another profile, but takes a free name beside it.
    static bool WriteIccToSystemProfileFolder(Vz4ProfileInfo& profile);
    static QString GetProfilePath();
    static QDir GetTempDir();
    // "yyMMddHHmmss" of the local time followed by the suffix.
    static QString GetRandomUniqueFileName(const QString& suffix);
    static QString GetUserAccName();
    static QString GetLocalComputerName();
    static bool IsNetworkPath(const QString& path);
    // Starts the platform's file opener with the path as its only argument (no shell),
    // without waiting for it.
    static void OpenExplorer(const QString& path);
};
