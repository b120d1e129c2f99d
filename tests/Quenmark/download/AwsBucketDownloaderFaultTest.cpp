// The downloader against peers that no real S3 server would be, played by a loopback
// peer in this process: redirects and other answers outside 2xx, silence, slow drips,
// bodies cut short, a body without a length, a disk that fills up on the last bytes
// and a user who closes the progress dialog. Each leaves the previous file byte for
// byte, no copy or temporary file, and a log entry that says why.
#include "DialogWatch.h"
#include "DownloaderTest.h"
#include "WriteLimits.h"
#include "RequestTrap.h"

#include "Widgets/WidgetTesting.h"

#include "Quenmark/PluginSettings.h"

#include <QFile>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QTest>

namespace orv::test {
namespace {

const QString kKey = QStringLiteral("ProfileAliases.xml");
const QByteArray kPrevious = "<previous>the file before the download</previous>\n";
const QByteArray kSecret = "TestSecretKey/forTheDownloaderTests+0123";

// A body of `size` bytes that shows where each part of it belongs.
QByteArray Body(int size)
{
    QByteArray body;
    for (int i = 0; body.size() < size; ++i)
        body += QByteArray::number(i) + ' ';
    return body.left(size);
}

class AwsBucketDownloaderFaults : public DownloaderTest {
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetAccount(kExampleBucketHost, kExampleAccessKeyId, kSecret);
        // Short, so that every silent peer ends its test within a second.
        PluginSettings().setValue(QStringLiteral("DownloadTimeout"), 1);
    }

    QString LocalPath() const { return TestPath(kKey); }

    // One download through `peer` as the proxy, with a log of its own.
    int DownloadThrough(RequestTrap& peer, bool showProgress)
    {
        QFile::remove(LogPath());
        UseProxy(peer.Port());
        AwsBucketDownloader downloader(nullptr);
        return downloader.Download(kKey, LocalPath(), showProgress, nullptr);
    }
};

struct FaultRow {
    const char* name;
    PeerScript script;
    int expected;
    // The log's reason, when the downloader gives one.
    const char* reason;
};

class FaultyPeer : public AwsBucketDownloaderFaults, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FaultyPeer, FailsAndKeepsThePreviousFile)
{
    const FaultRow& row = GetParam();
    for (const bool previousFile : {true, false}) {
        SCOPED_TRACE(previousFile ? "over a previous file" : "into an empty place");
        if (previousFile)
            WriteFile(LocalPath(), kPrevious);
        else
            QFile::remove(LocalPath());
        RequestTrap peer(row.script);
        EXPECT_EQ(DownloadThrough(peer, false), row.expected);
        ExpectLeftBehind(LocalPath(), previousFile ? std::optional(kPrevious) : std::nullopt);
        ExpectOneFailedEntry(kKey, LocalPath(), row.expected,
                             row.reason ? QStringList{QString::fromUtf8(row.reason)} : QStringList());
    }
}

const QByteArray kRedirectBody =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>PermanentRedirect</Code><Message>The bucket you "
    "are attempting to access must be addressed using the specified endpoint.</Message>"
    "<Endpoint>bucket.s3.amazonaws.com</Endpoint></Error>";
const QByteArray kPortalBody = "<html><body>Please log in to use this network.</body></html>";

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultyPeer,
    ::testing::Values(
        FaultRow{"PermanentRedirectWithAnS3ErrorBody",
                 Answering(HttpHead("HTTP/1.1 301 Moved Permanently", "Content-Type: application/xml\r\n",
                                    kRedirectBody.size())
                           + kRedirectBody),
                 AwsBucketDownloader::ResultUnexpectedStatus, "Server answered HTTP 301 Moved Permanently"},
        FaultRow{"CaptivePortal",
                 Answering(HttpHead("HTTP/1.1 302 Found", "Location: http://portal.example/login\r\n",
                                    kPortalBody.size())
                           + kPortalBody),
                 AwsBucketDownloader::ResultUnexpectedStatus, "Server answered HTTP 302 Found"},
        FaultRow{"TemporaryRedirect",
                 Answering(HttpHead("HTTP/1.1 307 Temporary Redirect", "Location: http://elsewhere.example/x\r\n", 0)),
                 AwsBucketDownloader::ResultUnexpectedStatus, "Server answered HTTP 307 Temporary Redirect"},
        FaultRow{"RedirectWithoutLocation", Answering(HttpHead("HTTP/1.1 302 Found", "", kPortalBody.size()) + kPortalBody),
                 AwsBucketDownloader::ResultUnexpectedStatus, "Server answered HTTP 302 Found"},
        FaultRow{"ServerBusy", Answering(HttpHead("HTTP/1.1 503 Slow Down", "", 0)), QNetworkReply::ServiceUnavailableError,
                 "Server answered HTTP 503 Slow Down"},
        FaultRow{"NoAnswer", FallingSilent(QByteArray()), QNetworkReply::TimeoutError,
                 "No data for 1 s: the transfer timed out"},
        FaultRow{"SilentAfterTheHeaders", FallingSilent(HttpHead("HTTP/1.1 200 OK", "", 100)),
                 QNetworkReply::TimeoutError, "No data for 1 s: the transfer timed out"},
        FaultRow{"DripSlowerThanTheTimeout", Dripping(HttpHead("HTTP/1.1 200 OK", "", 20), Body(20), 1, 1500),
                 QNetworkReply::TimeoutError, "No data for 1 s: the transfer timed out"},
        FaultRow{"BodyCutAfterTheHeaders", Answering(HttpHead("HTTP/1.1 200 OK", "", 1000)), QNetworkReply::RemoteHostClosedError,
                 nullptr},
        FaultRow{"BodyCutInTheMiddle", Answering(HttpHead("HTTP/1.1 200 OK", "", 1000) + Body(300)),
                 QNetworkReply::RemoteHostClosedError, nullptr}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

TEST_F(AwsBucketDownloaderFaults, DripFasterThanTheTimeoutArrivesWhole)
{
    // Six pieces over about two seconds, each well within the one second of silence allowed.
    WriteFile(LocalPath(), kPrevious);
    RequestTrap peer(Dripping(HttpHead("HTTP/1.1 200 OK", "", 60), Body(60), 10, 350));
    EXPECT_EQ(DownloadThrough(peer, false), AwsBucketDownloader::ResultSuccess);
    ExpectLeftBehind(LocalPath(), Body(60));
}

TEST_F(AwsBucketDownloaderFaults, UnknownTotalShowsTheBusyBar)
{
    // No Content-Length: Qt reports a total of -1 until the connection closes.
    WriteFile(LocalPath(), kPrevious);
    const QByteArray body = Body(8000);
    RequestTrap peer(Dripping(HttpHead("HTTP/1.1 200 OK", "Connection: close\r\n", std::nullopt), body, 1000, 250));
    DialogWatch watch;
    EXPECT_EQ(DownloadThrough(peer, true), AwsBucketDownloader::ResultSuccess);
    ExpectLeftBehind(LocalPath(), body);

    ASSERT_TRUE(watch.seen) << "the progress dialog never appeared";
    EXPECT_TRUE(watch.busy) << "no busy bar for a size the server did not announce; see "
                            << KeepPicture(watch.picture, "download-unknown-total");
    EXPECT_GE(watch.values.size(), 2) << "the value never moved";
    EXPECT_EQ(DialogWatch::VisibleDialog(), nullptr) << "the dialog outlived the download";
}

struct CancelRow {
    const char* name;
    void (*close)(QProgressDialog*);
};

class ClosingTheDialog : public AwsBucketDownloaderFaults, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(ClosingTheDialog, CancelsTheDownload)
{
    // A drip that would take half a minute, each byte well within the allowed silence.
    PluginSettings().setValue(QStringLiteral("DownloadTimeout"), 30);
    WriteFile(LocalPath(), kPrevious);
    RequestTrap peer(Dripping(HttpHead("HTTP/1.1 200 OK", "", 150), Body(150), 1, 200));
    DialogWatch watch(GetParam().close);
    EXPECT_EQ(DownloadThrough(peer, true), QNetworkReply::OperationCanceledError);

    ASSERT_TRUE(watch.seen) << "the progress dialog never appeared";
    ExpectLeftBehind(LocalPath(), kPrevious);
    ExpectOneFailedEntry(kKey, LocalPath(), QNetworkReply::OperationCanceledError, {"Cancelled by the user"});
    EXPECT_EQ(DialogWatch::VisibleDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClosingTheDialog,
    ::testing::Values(CancelRow{"CloseButton", [](QProgressDialog* dialog) { dialog->close(); }},
                      CancelRow{"Escape", [](QProgressDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<CancelRow>& info) { return std::string(info.param.name); });

TEST_F(AwsBucketDownloaderFaults, WriteFailingOnlyWhenTheLastBytesReachTheDiskFailsTheDownload)
{
    // Small enough to wait in the file's buffer until it is flushed, larger than the limit.
    WriteFile(LocalPath(), kPrevious);
    const QByteArray body = Body(10000);
    RequestTrap peer(Answering(HttpHead("HTTP/1.1 200 OK", "", body.size()) + body));
    int result = 0;
    {
        const ScopedFileSizeLimit limit(4096);
        result = DownloadThrough(peer, false);
    }
    EXPECT_EQ(result, AwsBucketDownloader::ResultLocalFileNotWritable);
    ExpectLeftBehind(LocalPath(), kPrevious);
    ExpectOneFailedEntry(kKey, LocalPath(), AwsBucketDownloader::ResultLocalFileNotWritable,
                         {QStringLiteral("Cannot write %1: ").arg(LocalPath())});
}

} // namespace
} // namespace orv::test
