// A home, a support folder and a settings store of one test's own, so that nothing
// reads or writes the user's: HOME, ORV_SUPPORT_DIR and XDG_CONFIG_HOME point into a
// temporary folder (for child processes too), and Qt's settings follow in this process.
#pragma once

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <QByteArray>
#include <QString>

#include <ostream>

namespace orv::test {

class IsolatedFolders {
public:
    IsolatedFolders();
    IsolatedFolders(const IsolatedFolders&) = delete;
    IsolatedFolders& operator=(const IsolatedFolders&) = delete;

    QString Root() const;
    QString Home() const;
    // The support folder; it exists, its sub-folder "Profiles" does not.
    QString Support() const;
    QString Config() const;
    // HOME/Library/ColorSync/Profiles, which is not made here.
    QString IccFolder() const;

private:
    TemporaryFolder _root;
    ScopedEnvironment _home;
    ScopedEnvironment _support;
    ScopedEnvironment _config;
};

// The bytes of a file, through ReadText (TextFiles.h): throws when it cannot be read.
QByteArray ReadFile(const QString& path);
// Writes the bytes to the file, making its folder; fails the test when that fails.
void WriteFile(const QString& path, const QByteArray& bytes);

} // namespace orv::test

// Readable texts in the tests' failure messages.
void PrintTo(const QString& text, std::ostream* out);
