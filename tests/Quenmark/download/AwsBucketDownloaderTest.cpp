// The downloader without a real server: its settings, the switch "UseOnLine", the
// account and secret-key checks, unwritable local files, failed requests and the files
// that interrupted downloads left, each with what it leaves on disk, in the log and on
// the wire.
#include "DownloaderTest.h"
#include "RequestTrap.h"

#include "Quenmark/PluginSettings.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>

#include <sys/stat.h>
#include <unistd.h>

namespace orv::test {
namespace {

// Drives the downloader against a local trap in place of a server and checks, after a refusal or
// failure, the result code, the files left, the log and the number of connections. The fixture
// stores a complete account and makes the trap the proxy; a test then spoils or removes something
// before it calls Download. No connection at the trap shows that a check stopped the download
// before anything was sent. Incomplete accounts and failed requests are tables of rows, each run
// as a test of its own.
const QString kKey = QStringLiteral("ProfileAliases.xml");
const QByteArray kPrevious = "<previous>the file before the download</previous>\n";
const QByteArray kSecret = "TestSecretKey/forTheDownloaderTests+0123";

class AwsBucketDownloaderTest : public DownloaderTest {
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetAccount(kExampleBucketHost, kExampleAccessKeyId, kSecret);
        UseProxy(_trap.Port());
    }

    QString LocalPath() const { return TestPath(kKey); }
    // Has to be the name the downloader looks for, or the rows with a stale copy would test
    // nothing.
    QString BackupPath() const { return LocalPath() + QStringLiteral(".bak"); }

    void ExpectFailedEntry(int code, const QString& reason)
    {
        ExpectOneFailedEntry(kKey, LocalPath(), code, reason.isEmpty() ? QStringList() : QStringList{reason});
    }

    // Made with the fixture, before SetUp asks for its port. gtest builds a new fixture for each
    // test, so connections of one test do not count in another.
    RequestTrap _trap;
};

TEST_F(AwsBucketDownloaderTest, ConstructorWritesMissingSwitchesOnly)
{
    {
        // The first downloader finds neither switch stored and writes the defaults, false and
        // true.
        AwsBucketDownloader downloader(nullptr);
        PluginSettings settings;
        EXPECT_EQ(settings.value(QStringLiteral("UsePort443")), QVariant(false));
        EXPECT_EQ(settings.value(QStringLiteral("UseOnLine")), QVariant(true));
    }
    // Both values are the opposite of the defaults, so a second constructor that overwrote them
    // would be noticed.
    PluginSettings().setValue(QStringLiteral("UsePort443"), true);
    PluginSettings().setValue(QStringLiteral("UseOnLine"), false);
    AwsBucketDownloader downloader(nullptr);
    PluginSettings settings;
    EXPECT_TRUE(settings.value(QStringLiteral("UsePort443")).toBool());
    EXPECT_FALSE(settings.value(QStringLiteral("UseOnLine")).toBool());
}

TEST_F(AwsBucketDownloaderTest, SwitchedOffDoesNothing)
{
    WriteFile(LocalPath(), kPrevious);
    WriteFile(BackupPath(), "older copy");
    AwsBucketDownloader downloader(nullptr);
    // Turned off after construction, so the test passes only if Download reads the switch when it
    // is called.
    PluginSettings().setValue(QStringLiteral("UseOnLine"), false);

    EXPECT_EQ(downloader.Download(kKey, LocalPath(), true, nullptr), AwsBucketDownloader::ResultSwitchedOff);
    EXPECT_EQ(ReadFile(LocalPath()), kPrevious);
    EXPECT_EQ(ReadFile(BackupPath()), "older copy");
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_EQ(_trap.Connections(), 0);
}

// One faulty account. False for `bucket` or `accessKeyId` removes that setting; `mode` is applied
// to "file" and "empty file" alone, so the 0 in other rows has no effect.
struct AccountRow {
    const char* name;
    bool bucket;
    bool accessKeyId;
    // How the secret key is given: "" not at all, "environment", or a key file with
    // the mode, owner and content below ("folder" and "pipe" make something else).
    const char* secretSource;
    mode_t mode;
    bool otherOwner;
    const char* expectedReason;
};

class IncompleteAccount : public AwsBucketDownloaderTest, public ::testing::WithParamInterface<AccountRow> {
protected:
    // Gives the secret key as the row says; returns the key file's path, if any.
    QString GiveSecretKey(const AccountRow& row)
    {
        const std::string source = row.secretSource;
        if (source == "environment")
            return {};
        // From here on the environment gives no key, so what the downloader finds is the key file
        // or nothing.
        _secretKey.reset();
        _secretKey.emplace("ORV_SECRET_KEY", nullptr);
        if (source.empty())
            return {};
        // For "missing file" no branch below creates anything, yet the setting still names this
        // path.
        const QString path = TestPath(QStringLiteral("secret-key"));
        if (source == "folder") {
            QDir().mkpath(path);
        } else if (source == "pipe") {
            // Opening a pipe that has no writer blocks the reader, so the file type has to be
            // looked at before the path is opened. Mode 0600 rules out the permissions as the
            // reason for refusing.
            EXPECT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0);
        } else if (source == "file" || source == "empty file") {
            // Both contents end in a newline: the "empty file" is one byte long and still holds no
            // key.
            WriteFile(path, source == "file" ? kSecret + '\n' : QByteArray("\n"));
            EXPECT_EQ(chmod(path.toUtf8().constData(), row.mode), 0);
        }
        // The row that uses this has mode 0600, so the foreign owner is the one ground left for
        // refusing.
        if (row.otherOwner) {
            EXPECT_EQ(chown(path.toUtf8().constData(), 65534, 65534), 0);
        }
        PluginSettings().setValue(QStringLiteral("SecretKeyFile"), path);
        return path;
    }
};

TEST_P(IncompleteAccount, FailsAtOnceAndKeepsTheLocalFile)
{
    const AccountRow& row = GetParam();
    if (row.otherOwner && geteuid() != 0)
        GTEST_SKIP() << "giving the key file to another user needs root";
    if (!row.bucket)
        PluginSettings().remove(QStringLiteral("BucketUrl"));
    // The access key ID is stored under the name "Password", which is why the expected reason
    // speaks of that setting.
    if (!row.accessKeyId)
        PluginSettings().remove(QStringLiteral("Password"));
    const QString keyFile = GiveSecretKey(row);
    WriteFile(LocalPath(), kPrevious);
    WriteFile(BackupPath(), "older copy");

    AwsBucketDownloader downloader(nullptr);
    EXPECT_EQ(downloader.Download(kKey, LocalPath(), false, nullptr), AwsBucketDownloader::ResultNoAccount);

    EXPECT_EQ(_trap.Connections(), 0);
    // The copy of an older version goes, as it does before every transfer.
    ExpectLeftBehind(LocalPath(), kPrevious);
    ExpectFailedEntry(AwsBucketDownloader::ResultNoAccount, QString::fromUtf8(row.expectedReason));
    const QString log = LogLines().join('\n');
    // Empty for the rows with the key in the environment or no key at all. With its quotes, the
    // path must be logged in full and not as part of a longer one.
    if (!keyFile.isEmpty()) {
        EXPECT_TRUE(log.contains(QStringLiteral("\"%1\"").arg(keyFile))) << "the refusal names the file";
    }
    EXPECT_FALSE(log.contains(QString::fromLatin1(kSecret))) << "the log holds the secret key";
}

// "NothingAtAll" expects the three missing parts in one entry, joined by semicolons, so the check
// may not stop at the first. Mode 0620 gives the group write access without read access and is
// refused like 0640 and 0644.
INSTANTIATE_TEST_SUITE_P(
    Rows, IncompleteAccount,
    ::testing::Values(
        AccountRow{"NoBucket", false, true, "environment", 0, false, "setting BucketUrl missing"},
        AccountRow{"NoAccessKeyId", true, false, "environment", 0, false, "setting Password missing"},
        AccountRow{"NothingAtAll", false, false, "", 0, false,
                   "setting BucketUrl missing; setting Password missing; no secret access key"},
        AccountRow{"NoSecretKey", true, true, "", 0, false,
                   "no secret access key (environment variable ORV_SECRET_KEY or setting SecretKeyFile)"},
        AccountRow{"KeyFileReadableByOthers", true, true, "file", 0644, false,
                   "refused: users other than its owner may access it"},
        AccountRow{"KeyFileReadableByTheGroup", true, true, "file", 0640, false,
                   "refused: users other than its owner may access it"},
        AccountRow{"KeyFileWritableByTheGroup", true, true, "file", 0620, false,
                   "refused: users other than its owner may access it"},
        AccountRow{"KeyFileOfAnotherUser", true, true, "file", 0600, true,
                   "refused: it does not belong to the user"},
        AccountRow{"KeyFileMissing", true, true, "missing file", 0, false, "refused: it does not exist"},
        AccountRow{"KeyFileIsAFolder", true, true, "folder", 0, false, "refused: it is not a regular file"},
        AccountRow{"KeyFileIsAPipe", true, true, "pipe", 0, false, "refused: it is not a regular file"},
        AccountRow{"KeyFileEmpty", true, true, "empty file", 0600, false, "refused: it holds no key"}),
    [](const ::testing::TestParamInfo<AccountRow>& info) { return std::string(info.param.name); });

TEST_F(AwsBucketDownloaderTest, KeyFileOfTheUserAloneSignsLikeTheEnvironment)
{
    AwsBucketDownloader downloader(nullptr);
    const QUrl resource(QStringLiteral("https://") + kExampleBucketHost + QStringLiteral("/") + kKey);
    const QDateTime time(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    // Called twice with the same resource and time, so the two signatures can differ only through
    // the secret key.
    const auto sign = [&] {
        return downloader.GetAwsSignature(resource, time, QStringLiteral("&X-Amz-Expires=7200"),
                                          QStringLiteral("&X-Amz-SignedHeaders=host"));
    };
    const QByteArray fromEnvironment = sign();

    const QString path = TestPath(QStringLiteral("secret-key"));
    // The newline must not become part of the key: one more byte in the HMAC key would give
    // another signature.
    WriteFile(path, kSecret + '\n');
    ASSERT_EQ(chmod(path.toUtf8().constData(), 0600), 0);
    PluginSettings().setValue(QStringLiteral("SecretKeyFile"), path);
    _secretKey.reset();
    _secretKey.emplace("ORV_SECRET_KEY", nullptr);
    EXPECT_EQ(sign(), fromEnvironment);

    // The account is complete now: the download goes out (and fails at the trap).
    EXPECT_NE(downloader.Download(kKey, LocalPath(), false, nullptr), AwsBucketDownloader::ResultNoAccount);
    EXPECT_GE(_trap.Connections(), 1);
}

TEST_F(AwsBucketDownloaderTest, UnwritableLocalPathFailsBeforeSending)
{
    struct Row {
        const char* name;
        QString localPath;
        const char* expectedReason;
    };
    // A folder stands where the file should go, so the path exists and still cannot be written.
    QDir().mkpath(TestPath(QStringLiteral("folder.xml")));
    const Row rows[] = {
        {"folder missing", TestPath(QStringLiteral("missing/ProfileAliases.xml")), "Cannot write "},
        {"path is a folder", TestPath(QStringLiteral("folder.xml")), "it is not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row expects a single failed entry, so the log of the row before has to go first.
        QFile::remove(LogPath());
        AwsBucketDownloader downloader(nullptr);
        EXPECT_EQ(downloader.Download(kKey, row.localPath, false, nullptr),
                  AwsBucketDownloader::ResultLocalFileNotWritable);
        EXPECT_EQ(_trap.Connections(), 0);
        // Not even a temporary file may stay next to the path.
        EXPECT_EQ(FilesBeside(row.localPath), QStringList());
        ExpectOneFailedEntry(kKey, row.localPath, AwsBucketDownloader::ResultLocalFileNotWritable,
                             {QString::fromLatin1(row.expectedReason)});
    }
    EXPECT_FALSE(QFileInfo::exists(TestPath(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo(TestPath(QStringLiteral("folder.xml"))).isDir());
}

struct FailedRequestRow {
    const char* name;
    bool previousFile;
    // Left beside the local path by earlier runs: the ".bak" copy of an older version
    // of the downloader, and the temporary file of a killed download.
    bool staleBackup;
    bool staleTemporary;
    bool refused;   // the proxy port is closed instead of closing each connection
};

class FailedRequest : public AwsBucketDownloaderTest, public ::testing::WithParamInterface<FailedRequestRow> {};

TEST_P(FailedRequest, LeavesThePreviousFileAndNothingElse)
{
    const FailedRequestRow& row = GetParam();
    const QByteArray staleCopy = "a copy left by an interrupted download";
    if (row.previousFile)
        WriteFile(LocalPath(), kPrevious);
    if (row.staleBackup)
        WriteFile(BackupPath(), staleCopy);
    if (row.staleTemporary)
        WriteFile(LocalPath() + QStringLiteral(".download"), "the start of a body");
    // Replaces the trap as proxy, so the connection itself fails instead of being accepted and
    // closed.
    if (row.refused)
        UseProxy(ClosedPort());

    AwsBucketDownloader downloader(nullptr);
    const int result = downloader.Download(kKey, LocalPath(), false, nullptr);

    // Download hands back Qt's network error number as its result, so it can be compared with the
    // enum.
    if (row.refused) {
        EXPECT_EQ(result, QNetworkReply::ConnectionRefusedError);
    } else {
        EXPECT_EQ(result, QNetworkReply::RemoteHostClosedError);
    }
    // A copy of an older version comes back only where the file itself is missing.
    const bool restored = row.staleBackup && !row.previousFile;
    ExpectLeftBehind(LocalPath(), row.previousFile ? std::optional(kPrevious)
                                  : restored       ? std::optional(staleCopy)
                                                   : std::nullopt);
    ExpectFailedEntry(result, restored ? QStringLiteral("Put back %1 from %2, left by an earlier download")
                                             .arg(LocalPath(), BackupPath())
                                       : QString());
}

// In "EverythingLeftOver" the previous file wins over the copy, and both leftovers are gone
// afterwards.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailedRequest,
    ::testing::Values(FailedRequestRow{"NoPreviousFile", false, false, false, false},
                      FailedRequestRow{"PreviousFile", true, false, false, false},
                      FailedRequestRow{"PreviousFileAndStaleCopy", true, true, false, false},
                      FailedRequestRow{"StaleCopyOnly", false, true, false, false},
                      FailedRequestRow{"PreviousFileAndKilledDownload", true, false, true, false},
                      FailedRequestRow{"EverythingLeftOver", true, true, true, false},
                      FailedRequestRow{"ConnectionRefused", true, false, false, true}),
    [](const ::testing::TestParamInfo<FailedRequestRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orv::test
