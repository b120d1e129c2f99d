// The downloader against a real S3 server (radosgw, which verifies presigned V4
// signatures), reached through the loopback forwarding proxy as Qt's application
// proxy: downloads over HTTP and HTTPS (also of names that a URL must escape), refusals,
// TLS failures, transfers that end early, cannot be written or die with their process,
// the progress dialog, the log, and where the secret key never goes.
#include "DialogWatch.h"
#include "DownloaderTest.h"
#include "WriteLimits.h"
#include "S3TestServer.h"
#include "TestPaths.h"

#include "Quenmark/PluginSettings.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QUrlQuery>

#include <memory>

namespace orv::test {
namespace {

// Runs real downloads from the S3 test server and compares the result code, the files left at the
// local path, the log and the progress dialog with what each case should give. The fixture first
// points the account, the proxy and Qt's TLS defaults at the server. A test then changes what its
// case needs, such as the proxy port, the secret or the trusted CA, and starts the download.
// Account, proxy and TLS defaults outlive a single downloader object, so a change has to come
// before the download it is meant for.
const QString kAliases = QStringLiteral("ProfileAliases.xml");
const QString kNonAscii = QStringLiteral("Profil Übersicht é.xml");
const QString kLarge = QStringLiteral("large.bin");
const QByteArray kPrevious = "<previous>the file before the download</previous>\n";

class AwsBucketDownloaderAgainstS3 : public DownloaderTest {
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        // The lines below ask the server fixture for its host, keys, ports and CA file, so the
        // check for the server has to come before them.
        ORV_REQUIRE_S3_TEST_SERVER();
        SetAccount(Server().BucketHost(), Server().AccessKeyId(), Server().SecretKey());
        UseProxy(Server().ProxyPort());
        TrustTestCa(true);
    }

    void TearDown() override
    {
        // The TLS default belongs to the whole process and would leak into later tests. Passing
        // false does not ask the server fixture for anything.
        TrustTestCa(false);
        DownloaderTest::TearDown();
    }

    static const S3TestServer& Server() { return S3TestServer::Get(); }

    // Qt's default TLS configuration with or without the fixture's test CA.
    static void TrustTestCa(bool trust)
    {
        // Captured once, on the first call, before this function has changed the default. Without
        // static, a later call would copy a configuration that already holds the test CA, and
        // passing false would no longer take it away.
        static const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration configuration = original;
        // setCaCertificates replaces the list instead of adding to it, so with trust on, the test
        // CA file is the sole source of trusted roots.
        if (trust)
            configuration.setCaCertificates(QSslCertificate::fromPath(Server().CaFile()));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    static void UseHttps(bool https) { PluginSettings().setValue(QStringLiteral("UsePort443"), https); }

    QString LocalPath(const QString& key) const { return TestPath(key); }

    // A failed download has to leave the path as it found it: the old bytes if there was a file,
    // and no file (nullopt) if there was none.
    void ExpectPreviousStateBack(const QString& key, bool hadPreviousFile)
    {
        ExpectLeftBehind(LocalPath(key), hadPreviousFile ? std::optional(kPrevious) : std::nullopt);
    }
};

// One GET outside the downloader, with a time limit of its own.
struct Fetched {
    // Stays 0 when no HTTP answer arrived, because the missing attribute converts to 0.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// Blocks in a local event loop until the reply has finished. The transfer timeout aborts a stalled
// request, which also emits finished, so the loop ends in that case too. The body is read for
// refusals as well, so that a failed check can print the server's explanation.
Fetched Fetch(const QUrl& url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    // Declared after the manager and so destroyed before it; the manager, which is the reply's
    // parent, then has no reply left to delete.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
}

struct SuccessRow {
    const char* name;
    bool https;
    QString key;
    bool previousFile;
};

class SuccessfulDownload : public AwsBucketDownloaderAgainstS3,
                           public ::testing::WithParamInterface<SuccessRow> {};

TEST_P(SuccessfulDownload, PutsTheObjectAtTheLocalPath)
{
    const SuccessRow& row = GetParam();
    UseHttps(row.https);
    if (row.previousFile) {
        WriteFile(LocalPath(row.key), kPrevious);
        // Rows with a previous file also start with a stale copy beside it, so they cover a folder
        // in which an earlier download was interrupted.
        WriteFile(LocalPath(row.key) + QStringLiteral(".bak"), "a copy left by an interrupted download");
    }
    AwsBucketDownloader downloader(nullptr);
    ASSERT_EQ(downloader.Download(row.key, LocalPath(row.key), false, nullptr), AwsBucketDownloader::ResultSuccess);
    ExpectLeftBehind(LocalPath(row.key), Server().Object(row.key));
}

// The odd names show whether the key is escaped both in the request and in the signature. Left
// unescaped, "#" would cut the name off as a fragment, "?" would start the query, and "x%41.vz4x"
// would be read as "xA.vz4x", because 41 is the hexadecimal code of "A".
INSTANTIATE_TEST_SUITE_P(
    AgainstS3, SuccessfulDownload,
    ::testing::Values(SuccessRow{"HttpIntoAnEmptyPlace", false, kAliases, false},
                      SuccessRow{"HttpOverAPreviousFile", false, kAliases, true},
                      SuccessRow{"HttpsIntoAnEmptyPlace", true, kAliases, false},
                      SuccessRow{"HttpsOverAPreviousFile", true, kAliases, true},
                      SuccessRow{"HttpBlanksAndNonAscii", false, kNonAscii, false},
                      SuccessRow{"HttpsBlanksAndNonAscii", true, kNonAscii, true},
                      SuccessRow{"HttpHashSign", false, QStringLiteral("Hash#1.vz4x"), false},
                      SuccessRow{"HttpsHashSign", true, QStringLiteral("Hash#1.vz4x"), true},
                      SuccessRow{"HttpQuestionMark", false, QStringLiteral("What?.vz4x"), true},
                      SuccessRow{"HttpsQuestionMark", true, QStringLiteral("What?.vz4x"), false},
                      // Beside an object named as the escape would decode: the named one arrives.
                      SuccessRow{"HttpPerCentSign", false, QStringLiteral("x%41.vz4x"), false},
                      SuccessRow{"HttpsPerCentSign", true, QStringLiteral("x%41.vz4x"), true},
                      SuccessRow{"HttpReservedCharacters", false, QStringLiteral("a=b&c+d (1).xml"), false}),
    [](const ::testing::TestParamInfo<SuccessRow>& info) { return std::string(info.param.name); });

TEST_F(AwsBucketDownloaderAgainstS3, LogHoldsOneEntryPerDownload)
{
    const QString missing = QStringLiteral("NoSuchProfile.vz4x");
    // The same object serves both downloads, so the second entry must be added after the first and
    // must not repeat anything from it.
    AwsBucketDownloader downloader(nullptr);
    ASSERT_EQ(downloader.Download(kAliases, LocalPath(kAliases), false, nullptr), 0);
    ASSERT_EQ(downloader.Download(missing, LocalPath(missing), false, nullptr), QNetworkReply::ContentNotFoundError);

    const QStringList lines = LogLines();
    // Four lines for the success (time, names, result, blank) and five for the failure, which has
    // the server's answer as an extra line: 4 + 5 = 9. This has to be an ASSERT, since the checks
    // below index up to lines[8].
    ASSERT_EQ(lines.size(), 9) << lines.join('\n').toStdString();
    const QRegularExpression dateAndTime(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(dateAndTime.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Download: %1 to %2").arg(kAliases, LocalPath(kAliases)));
    EXPECT_EQ(lines[2], QStringLiteral("successful"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_TRUE(dateAndTime.match(lines[4]).hasMatch()) << lines[4].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("Download: %1 to %2").arg(missing, LocalPath(missing)));
    EXPECT_EQ(lines[6], QStringLiteral("Server answered HTTP 404 Not Found"));
    // 203 is the numeric value of QNetworkReply::ContentNotFoundError, the code returned above.
    EXPECT_EQ(lines[7], QStringLiteral("failed: ErrorNo 203"));
    EXPECT_EQ(lines[8], QString());
}

struct RefusalRow {
    const char* name;
    // Signs with an altered secret key, so that the server rejects the signature; otherwise the
    // refusal has to come from the key naming no object.
    bool wrongSecret;
    QString key;
    bool previousFile;
    QNetworkReply::NetworkError expected;
};

class RefusedDownload : public AwsBucketDownloaderAgainstS3,
                        public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RefusedDownload, DropsTheErrorBodyAndPutsThePreviousFileBack)
{
    const RefusalRow& row = GetParam();
    if (row.wrongSecret) {
        QByteArray wrong = Server().SecretKey();
        // Picks a first character that surely differs: a key starting with "A" gets "B", any other
        // gets "A". The length stays the same, and the write detaches this copy, so the fixture's
        // own key is unchanged. The key must not be empty.
        wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
        SetSecretKeyFromEnvironment(wrong);
    }
    if (row.previousFile)
        WriteFile(LocalPath(row.key), kPrevious);
    AwsBucketDownloader downloader(nullptr);
    EXPECT_EQ(downloader.Download(row.key, LocalPath(row.key), false, nullptr), row.expected);
    ExpectPreviousStateBack(row.key, row.previousFile);
}

// Qt reports HTTP 403 as ContentAccessDenied and HTTP 404 as ContentNotFoundError. Both refusals
// run with and without a previous file, because putting a file back and leaving a place empty are
// different outcomes.
INSTANTIATE_TEST_SUITE_P(
    AgainstS3, RefusedDownload,
    ::testing::Values(
        RefusalRow{"WrongSecretNoPreviousFile", true, kAliases, false, QNetworkReply::ContentAccessDenied},
        RefusalRow{"WrongSecretPreviousFile", true, kAliases, true, QNetworkReply::ContentAccessDenied},
        RefusalRow{"MissingObjectNoPreviousFile", false, QStringLiteral("NoSuchProfile.vz4x"), false,
                   QNetworkReply::ContentNotFoundError},
        RefusalRow{"MissingObjectPreviousFile", false, QStringLiteral("NoSuchProfile.vz4x"), true,
                   QNetworkReply::ContentNotFoundError}),
    [](const ::testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

TEST_F(AwsBucketDownloaderAgainstS3, ServerRefusesAlteredAndExpiredUrls)
{
    AwsBucketDownloader downloader(nullptr);
    const QUrl url = downloader.GetAwsPresignedUrl(kAliases);
    // The unaltered URL has to work first. Otherwise the 403 answers below could come from a bad
    // account or signature and would prove nothing about the changes.
    const Fetched untouched = Fetch(url);
    ASSERT_EQ(untouched.status, 200) << untouched.body.toStdString();
    EXPECT_EQ(untouched.body, Server().Object(kAliases));

    QUrlQuery tampered(url);
    QString signature = tampered.queryItemValue(QStringLiteral("X-Amz-Signature"));
    // Changes one digit and keeps the signature well formed: "3f..." becomes "0f...", and "0a..."
    // becomes "1a...".
    signature[0] = signature[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    // addQueryItem appends and does not replace, so without this removal the query would carry two
    // signatures.
    tampered.removeQueryItem(QStringLiteral("X-Amz-Signature"));
    tampered.addQueryItem(QStringLiteral("X-Amz-Signature"), signature);
    QUrl tamperedUrl = url;
    tamperedUrl.setQuery(tampered);

    // The validity is part of what is signed, so one more second with the old signature must be
    // refused. If the text were not found, the URL would stay valid and the 403 check would fail,
    // so the case cannot pass unnoticed.
    QUrl longerUrl(url.toString().replace(QStringLiteral("X-Amz-Expires=7200"), QStringLiteral("X-Amz-Expires=7201")));
    // Signed correctly, but for an instant long past the 7200 s of validity.
    const QUrl expiredUrl = SignedAt(downloader, url, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));

    struct Row {
        const char* name;
        QUrl url;
    };
    for (const Row& row : {Row{"tampered signature", tamperedUrl}, Row{"longer validity", longerUrl},
                           Row{"expired", expiredUrl}}) {
        SCOPED_TRACE(row.name);
        const Fetched refused = Fetch(row.url);
        EXPECT_EQ(refused.status, 403) << refused.body.toStdString();
        EXPECT_EQ(refused.error, QNetworkReply::ContentAccessDenied);
    }
}

TEST_F(AwsBucketDownloaderAgainstS3, UntrustedCertificateFailsWithItsTlsErrorsInTheLog)
{
    // Takes back the trust that SetUp gave, so the server's certificate no longer leads to a known
    // root. HTTPS must be on as well, or no certificate would be looked at.
    TrustTestCa(false);
    UseHttps(true);
    WriteFile(LocalPath(kAliases), kPrevious);
    AwsBucketDownloader downloader(nullptr);
    EXPECT_EQ(downloader.Download(kAliases, LocalPath(kAliases), false, nullptr),
              QNetworkReply::SslHandshakeFailedError);
    ExpectPreviousStateBack(kAliases, true);

    const QStringList lines = LogLines();
    const int report = lines.indexOf(QStringLiteral("SslErrors: ") + LocalPath(kAliases));
    // Index 2, because the time and the line with the names come first.
    ASSERT_EQ(report, 2) << lines.join('\n').toStdString();
    int line = report + 1;
    // Each TLS error is a line indented by three blanks, and their number is left open. With two
    // errors they stand at 3 and 4, the loop stops at 5, and the log must have 5 + 3 = 8 lines: a
    // blank, the failure and a closing blank.
    while (line < lines.size() && lines[line].startsWith(QStringLiteral("   ")))
        ++line;
    EXPECT_GT(line, report + 1) << "no TLS error listed";
    ASSERT_EQ(lines.size(), line + 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[line], QString());
    EXPECT_EQ(lines[line + 1], QStringLiteral("failed: ErrorNo %1").arg(QNetworkReply::SslHandshakeFailedError));
    EXPECT_EQ(lines[line + 2], QString());
}

TEST_F(AwsBucketDownloaderAgainstS3, LargeObjectShowsItsProgress)
{
    // Replaces the proxy that SetUp chose, so that the transfer lasts long enough for the dialog
    // to appear and its value to move.
    UseProxy(Server().SlowProxyPort());
    DialogWatch watch;
    AwsBucketDownloader downloader(nullptr);
    ASSERT_EQ(downloader.Download(kLarge, LocalPath(kLarge), true, nullptr), 0);

    EXPECT_EQ(ReadFile(LocalPath(kLarge)), Server().Object(kLarge));
    ASSERT_TRUE(watch.seen) << "the progress dialog never appeared";
    EXPECT_EQ(watch.label.toStdString(), "Downloading large.bin ...");
    EXPECT_EQ(watch.title.toStdString(), "Download Profile");
    // The bar counts in bytes, so its maximum is the size of the object.
    EXPECT_EQ(watch.maximum, Server().Object(kLarge).size());
    EXPECT_GE(watch.values.size(), 2) << "the value never moved";
    EXPECT_EQ(watch.minimumWidth, 500);
    EXPECT_EQ(watch.buttons, 0) << "the dialog has a cancel button";
    // Qt adds the system menu to every window with a close button.
    EXPECT_EQ(watch.flags & ~Qt::WindowSystemMenuHint,
              Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // qobject_cast gives null for other kinds of window, so they pass. A progress dialog that is
    // merely hidden fails the check too: it has to be destroyed by the time Download returns.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr) << "the dialog outlived the download";
}

TEST_F(AwsBucketDownloaderAgainstS3, LargeObjectWithoutProgressShowsNoDialog)
{
    // The same slow route as in the test with progress, so a dialog shown by mistake would have
    // time to be seen.
    UseProxy(Server().SlowProxyPort());
    DialogWatch watch;
    AwsBucketDownloader downloader(nullptr);
    ASSERT_EQ(downloader.Download(kLarge, LocalPath(kLarge), false, nullptr), 0);
    EXPECT_EQ(ReadFile(LocalPath(kLarge)), Server().Object(kLarge));
    EXPECT_FALSE(watch.seen);
}

TEST_F(AwsBucketDownloaderAgainstS3, TransferEndingEarlyLeavesNothingOfIt)
{
    UseProxy(Server().CutProxyPort());
    for (const QString& key : {kAliases, kLarge}) {
        // The empty place has to come first. The second pass leaves the previous file at this
        // path, and nothing here removes it, so in the reverse order the empty case would find a
        // file.
        for (const bool previousFile : {false, true}) {
            SCOPED_TRACE(key.toStdString() + (previousFile ? " over a previous file" : " into an empty place"));
            if (previousFile)
                WriteFile(LocalPath(key), kPrevious);
            AwsBucketDownloader downloader(nullptr);
            EXPECT_EQ(downloader.Download(key, LocalPath(key), false, nullptr),
                      QNetworkReply::RemoteHostClosedError);
            ExpectPreviousStateBack(key, previousFile);
        }
    }
}

TEST_F(AwsBucketDownloaderAgainstS3, WriteFailureDuringTheTransferFailsTheDownload)
{
    WriteFile(LocalPath(kLarge), kPrevious);
    AwsBucketDownloader downloader(nullptr);
    int result = 0;
    {
        // The object must be larger than this 1 MiB, or the write would succeed. The block ends
        // before the checks, so the limit covers the download alone.
        const ScopedFileSizeLimit limit(1024 * 1024);
        result = downloader.Download(kLarge, LocalPath(kLarge), false, nullptr);
    }
    EXPECT_EQ(result, AwsBucketDownloader::ResultLocalFileNotWritable);
    ExpectPreviousStateBack(kLarge, true);
    ExpectOneFailedEntry(kLarge, LocalPath(kLarge), AwsBucketDownloader::ResultLocalFileNotWritable,
                         {QStringLiteral("Cannot write ") + LocalPath(kLarge)});
}

TEST_F(AwsBucketDownloaderAgainstS3, KilledDownloadLeavesThePreviousFileInPlace)
{
    WriteFile(LocalPath(kLarge), kPrevious);
    // The download runs in a process of its own, so that it can be killed without any chance to
    // clean up while the test lives on to look at the files.
    QProcess probe;
    probe.start(QString::fromStdString(orv::test::ProgramPath("QuenmarkDownloadProbe")),
                {kLarge, LocalPath(kLarge), QString::number(Server().SlowProxyPort())});
    ASSERT_TRUE(probe.waitForStarted()) << probe.errorString().toStdString();

    // Killed once a good part of the body is on the disk.
    const QString temporary = LocalPath(kLarge) + QStringLiteral(".download");
    QElapsedTimer waiting;
    waiting.start();
    // Waits until the temporary file holds 4 MiB (4194304 bytes), for 60 s at most. A new
    // QFileInfo in each round reads the present size, and a file that does not exist yet counts as
    // 0.
    while (QFileInfo(temporary).size() < 4 * 1024 * 1024 && probe.state() == QProcess::Running
           && waiting.elapsed() < 60000)
        QThread::msleep(10);
    ASSERT_EQ(probe.state(), QProcess::Running) << "the download ended before it could be killed";
    probe.kill();
    // The process must be gone before the files are read and before the next download uses the
    // same temporary path.
    probe.waitForFinished();
    EXPECT_EQ(ReadFile(LocalPath(kLarge)), kPrevious) << "the previous file moved";

    // The next download takes over what the killed one left.
    AwsBucketDownloader downloader(nullptr);
    // This download runs in the test process, through the proxy from SetUp and not the slow one.
    // It meets the partial temporary file, which must neither stop it nor end up in the result.
    ASSERT_EQ(downloader.Download(kLarge, LocalPath(kLarge), false, nullptr), AwsBucketDownloader::ResultSuccess);
    ExpectLeftBehind(LocalPath(kLarge), Server().Object(kLarge));
}

TEST_F(AwsBucketDownloaderAgainstS3, SecretKeyAndUrlsAppearInNoFileOfTheSuite)
{
    const QByteArray secret = Server().SecretKey();
    ASSERT_FALSE(secret.isEmpty());
    {
        // A success, a refusal and a TLS failure come first, so that the log holds each of these
        // kinds of entry before it is searched. The trust and the scheme change only after the
        // first two downloads, which need a working connection.
        AwsBucketDownloader downloader(nullptr);
        EXPECT_EQ(downloader.Download(kAliases, LocalPath(kAliases), false, nullptr), 0);
        EXPECT_NE(downloader.Download(QStringLiteral("NoSuchProfile.vz4x"), LocalPath(QStringLiteral("x")), false,
                                      nullptr),
                  0);
        TrustTestCa(false);
        UseHttps(true);
        EXPECT_NE(downloader.Download(kAliases, LocalPath(kAliases), false, nullptr), 0);

        const QByteArray url = downloader.GetAwsPresignedUrl(kAliases).toEncoded();
        EXPECT_FALSE(url.contains(secret));
        // A secret with characters such as "/" would stand in a URL in its escaped form, "%2F",
        // and the plain search above would miss it.
        EXPECT_FALSE(url.contains(downloader.UriEncode(QString::fromLatin1(secret), true, true, true).toLatin1()));
    }

    QStringList files = {PluginSettings().fileName()};
    // Hidden files and subfolders are included, so that a file written in an unexpected place
    // under the folder is searched too.
    QDirIterator support(SupportFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (support.hasNext())
        files << support.next();
    // The settings file is always the first entry, so a second one shows that the downloads wrote
    // something. Without this check, the search could pass with no log to look at.
    ASSERT_GE(files.size(), 2) << "no log written";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray content = ReadFile(file);
        EXPECT_FALSE(content.contains(secret));
        // The parameters of a presigned URL start with this prefix, as X-Amz-Signature does, so it
        // gives away a URL whatever its signature or time.
        EXPECT_FALSE(content.contains("X-Amz-")) << "a presigned URL was written";
    }
}

} // namespace
} // namespace orv::test
