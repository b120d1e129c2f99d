// Per-test folders and settings store for the Quenmark tests.
#include "IsolatedFolders.h"

#include "TextFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace orv::test {

// _root is declared first and so exists before the three variables take their paths from it. The
// folder names here must match those in Home(), Support() and Config().
IsolatedFolders::IsolatedFolders()
    : _home("HOME", _root.File("home").c_str())
    , _support("ORV_SUPPORT_DIR", _root.File("support").c_str())
    , _config("XDG_CONFIG_HOME", _root.File("config").c_str())
{
    QDir().mkpath(Home());
    QDir().mkpath(Support());
    QDir().mkpath(Config());
    // Qt reads XDG_CONFIG_HOME once per process; this points the store of this process
    // at the test's folder as well.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Config());
}

QString IsolatedFolders::Root() const
{
    return QString::fromStdString(_root.Path().string());
}

QString IsolatedFolders::Home() const
{
    return Root() + QStringLiteral("/home");
}

QString IsolatedFolders::Support() const
{
    return Root() + QStringLiteral("/support");
}

QString IsolatedFolders::Config() const
{
    return Root() + QStringLiteral("/config");
}

QString IsolatedFolders::IccFolder() const
{
    return Home() + QStringLiteral("/Library/ColorSync/Profiles");
}

QByteArray ReadFile(const QString& path)
{
    // The string carries its length, so zero bytes in binary files survive.
    return QByteArray::fromStdString(ReadText(path.toStdString()));
}

// A failed ASSERT leaves this function but not the calling test, which goes on with the failure
// recorded.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

} // namespace orv::test

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
