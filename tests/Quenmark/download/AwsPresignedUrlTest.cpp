// The presigned download URL: URI encoding, time stamps, canonical request, string to
// sign and signature at fixed times, the key in the path as sent, and the whole URL
// compared with botocore's.
#include "DownloaderTest.h"
#include "RequestTrap.h"

#include "Quenmark/PluginSettings.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QUrlQuery>

namespace orv::test {
namespace {

// Checks the steps of signing one by one, then the whole URL. The single steps take the time as an
// argument, so their results can be compared with fixed texts and known signatures.
// GetAwsPresignedUrl takes none, so the tests read the time back from X-Amz-Date and sign or
// compare for that instant. One table of keys serves both the canonical request and the request as
// sent, which ties the path that is signed to the path on the wire. The last suite compares whole
// URLs with those botocore makes in a Python process.
const QString kExpiresQuery = QStringLiteral("&X-Amz-Expires=7200");
// Starts with '&' like the piece above, as both follow X-Amz-Date in the query. Signature Version
// 4 wants the parameters sorted by name, and in this order they are.
const QString kSignedHeadersQuery = QStringLiteral("&X-Amz-SignedHeaders=host");

QDateTime Utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The resource URL as the downloader builds it from the bucket host and the key, with
// the key encoded as the canonical request encodes it.
QUrl Resource(const QString& scheme, const QString& key)
{
    QUrl url(scheme + QStringLiteral("://") + kExampleBucketHost);
    // DecodedMode takes the key literally: the '%' of "x%41.vz4x" becomes "%25", and '#' or '?'
    // stay in the path. Parsed as URL text, "%41" would mean 'A' and '#' would begin a fragment.
    url.setPath(QLatin1Char('/') + key, QUrl::DecodedMode);
    return url;
}

// Object names and their path as the canonical request signs it, which is also the path
// as sent: names of unreserved characters, blanks and non-ASCII letters stand as they
// always did; '#', '?' and '%' are escaped instead of ending the path or decoding.
struct EncodedKey {
    QString key;
    const char* path;
};
// QUrl leaves parentheses as they are by itself, while the signature needs %28 and %29. 'Ü' is two
// bytes in UTF-8 and so two escapes, %C3%9C.
const EncodedKey kEncodedKeys[] = {
    {QStringLiteral("ProfileAliases.xml"), "/ProfileAliases.xml"},
    {QStringLiteral("ISOcoated_v2-300.vz4x~"), "/ISOcoated_v2-300.vz4x~"},
    {QStringLiteral("Profil Übersicht é.xml"), "/Profil%20%C3%9Cbersicht%20%C3%A9.xml"},
    {QStringLiteral("a=b&c+d (1).xml"), "/a%3Db%26c%2Bd%20%281%29.xml"},
    {QStringLiteral("Hash#1.vz4x"), "/Hash%231.vz4x"},
    {QStringLiteral("What?.vz4x"), "/What%3F.vz4x"},
    {QStringLiteral("x%41.vz4x"), "/x%2541.vz4x"},
};

class PresignedUrlTest : public DownloaderTest {
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        SetAccount(kExampleBucketHost, kExampleAccessKeyId, kExampleSecretKey);
    }

    // Constructed with the fixture, before SetUp stores the account, so the tests rely on the
    // downloader reading the settings when it signs and not when it is made.
    AwsBucketDownloader _downloader{nullptr};
};

TEST_F(PresignedUrlTest, UriEncodeWritesAllButUnreservedCharactersAsUtf8Triplets)
{
    struct Row {
        QString input;
        // True has the character escaped, false leaves it: "a=b&c" gives "a%3Db%26c" with all
        // three true and stays as it is with `equals` and `ampersand` false.
        bool slash, equals, ampersand;
        QString expected;
    };
    const Row rows[] = {
        {QStringLiteral("AZaz09-._~"), true, true, true, QStringLiteral("AZaz09-._~")},
        {QString(), true, true, true, QString()},
        {QStringLiteral("a b"), true, true, true, QStringLiteral("a%20b")},
        {QStringLiteral("a+b*c%d"), true, true, true, QStringLiteral("a%2Bb%2Ac%25d")},
        {QStringLiteral("a/b"), true, false, false, QStringLiteral("a%2Fb")},
        {QStringLiteral("a/b"), false, true, true, QStringLiteral("a/b")},
        {QStringLiteral("a=b&c"), true, true, true, QStringLiteral("a%3Db%26c")},
        {QStringLiteral("a=b&c"), true, false, false, QStringLiteral("a=b&c")},
        {QStringLiteral("&X-Amz-Expires=7200"), true, false, false, QStringLiteral("&X-Amz-Expires=7200")},
        {QStringLiteral("é"), true, true, true, QStringLiteral("%C3%A9")},
        {QStringLiteral("€"), true, true, true, QStringLiteral("%E2%82%AC")},
        // Outside the basic plane: one character of two UTF-16 units, four UTF-8 bytes.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), true, true, true, QStringLiteral("%F0%9F%98%80")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        // Compared as std::string so that gtest prints readable text on failure.
        EXPECT_EQ(_downloader.UriEncode(row.input, row.slash, row.equals, row.ampersand).toStdString(),
                  row.expected.toStdString());
    }
}

TEST_F(PresignedUrlTest, TimeStampIsUtcOnTheTwentyFourHourClock)
{
    struct Row {
        QDateTime time;
        const char* expected;
    };
    // 13:05:09 must give "130509"; a twelve-hour clock would write "01" for the hour. In the last
    // row the offset of 7200 seconds turns 01:30 on 1 January into 23:30 on 31 December.
    const Row rows[] = {
        {Utc(2024, 1, 1, 0, 0, 0), "20240101T000000Z"},
        {Utc(2024, 12, 31, 23, 59, 59), "20241231T235959Z"},
        {Utc(2025, 6, 7, 13, 5, 9), "20250607T130509Z"},
        // Two hours east of UTC: the stamp falls on the day before.
        {QDateTime(QDate(2024, 1, 1), QTime(1, 30, 0), Qt::OffsetFromUTC, 7200), "20231231T233000Z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(_downloader.GetIso8601DateFormat(row.time).toStdString(), row.expected);
    }
}

TEST_F(PresignedUrlTest, CanonicalRequestEncodesTheNameAndTheCredentialSlashes)
{
    for (const EncodedKey& row : kEncodedKeys) {
        SCOPED_TRACE(row.key.toStdString());
        // Method, path, query, headers, signed header names and payload, one below the other. The
        // empty line is needed because the header block ends with a newline of its own. The
        // credential's slashes are %2F here, although the URL itself carries them plain.
        const QByteArray canonicalRequest = QByteArray("GET\n") + row.path + "\n"
            "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIDEXAMPLE%2F20240101%2Feu-west-1%2Fs3"
            "%2Faws4_request&X-Amz-Date=20240101T000000Z&X-Amz-Expires=7200&X-Amz-SignedHeaders=host\n"
            "host:bucket.s3.eu-west-1.amazonaws.com\n"
            "\n"
            "host\n"
            "UNSIGNED-PAYLOAD";
        // GetCanonicalHeader returns the SHA-256 of the request in hex and not its text, so a
        // mismatch shows two digests and not the line that differs.
        const QByteArray expected = QCryptographicHash::hash(canonicalRequest, QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(_downloader.GetCanonicalHeader(Resource(QStringLiteral("https"), row.key),
                                                 Utc(2024, 1, 1, 0, 0, 0), kExpiresQuery, kSignedHeadersQuery)
                      .toStdString(),
                  expected.toStdString());
    }
}

TEST_F(PresignedUrlTest, StringToSignEndsWithTheCanonicalHash)
{
    // As long as a SHA-256 digest in hex, 32 bytes of two digits, and easy to recognise at the end
    // of the result.
    const QByteArray hash(64, 'a');
    EXPECT_EQ(_downloader.GetStringToSign(Utc(2024, 12, 31, 23, 59, 59), hash).toStdString(),
              "AWS4-HMAC-SHA256\n20241231T235959Z\n20241231/eu-west-1/s3/aws4_request\n" + hash.toStdString());
}

TEST_F(PresignedUrlTest, SignatureMatchesKnownAnswers)
{
    // Source: botocore 1.29.27 (Debian's python3-botocore), generate_presigned_url of
    // get_object with the example account, virtual-hosted, ExpiresIn 7200, at the clock
    // fixed to each time (tests/fixtures/s3/presign-reference.py).
    struct Row {
        QString key;
        QDateTime time;
        const char* signature;
    };
    // The key that signs is derived from the date, so the second time changes both that key and
    // the signed text. The name with blanks and non-ASCII letters adds the path encoding to what
    // the signature depends on.
    const Row rows[] = {
        {QStringLiteral("a.jpg"), Utc(2024, 1, 1, 0, 0, 0),
         "d09242bc36ae68613557856e664c85da182d483cda45af44fde94ff01278c0be"},
        {QStringLiteral("a.jpg"), Utc(2024, 12, 31, 23, 59, 59),
         "252fc8d1421e4e4ff419d5b0ab4bff7c518691b87a0eb27d3daa88f0fb4f656f"},
        {QStringLiteral("Profil Übersicht é.xml"), Utc(2024, 1, 1, 0, 0, 0),
         "6c0ea2ebb226bd69f96d3e0b0b121aaefe51e9d3ef271bd56a6d7f58d978de4b"},
        {QStringLiteral("Profil Übersicht é.xml"), Utc(2024, 12, 31, 23, 59, 59),
         "f239bab71cff62bac1e93afbf50605766fa535995eea9668292c558958b830d5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString() + " at " + row.time.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(_downloader.GetAwsSignature(Resource(QStringLiteral("https"), row.key), row.time,
                                              kExpiresQuery, kSignedHeadersQuery)
                      .toStdString(),
                  row.signature);
    }
}

TEST_F(PresignedUrlTest, UrlWithoutPort443SettingIsPlainHttpWithoutPort)
{
    // The downloader's constructor writes this switch if it is missing, so the test first makes
    // sure that it really is absent; an absent switch has to count as off.
    ASSERT_FALSE(PluginSettings().contains(QStringLiteral("UsePort443")));
    const QUrl url = _downloader.GetAwsPresignedUrl(QStringLiteral("ProfileAliases.xml"));
    EXPECT_EQ(url.scheme().toStdString(), "http");
    EXPECT_EQ(url.host().toStdString(), kExampleBucketHost.toStdString());
    // QUrl gives -1 when the URL names no port, which leaves the scheme's default.
    EXPECT_EQ(url.port(), -1);
    EXPECT_EQ(url.path().toStdString(), "/ProfileAliases.xml");
}

TEST_F(PresignedUrlTest, UrlQueryHoldsTheParametersInOrderWithPlainCredentialSlashes)
{
    PluginSettings().setValue(QStringLiteral("UsePort443"), true);
    const QUrl url = _downloader.GetAwsPresignedUrl(QStringLiteral("Profil Übersicht é.xml"));
    EXPECT_EQ(url.scheme().toStdString(), "https");
    EXPECT_EQ(url.port(), -1);
    // As sent: the blank and the non-ASCII letters percent-encoded in the path.
    EXPECT_EQ(url.path(QUrl::FullyEncoded).toStdString(), "/Profil%20%C3%9Cbersicht%20%C3%A9.xml");

    // The two groups catch the date in the credential and the date in the time stamp. They must
    // agree even when the test runs across midnight, so both have to come from one reading of the
    // clock.
    const QRegularExpression form(QStringLiteral(
        "^X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIDEXAMPLE/(\\d{8})/eu-west-1/s3/aws4_request"
        "&X-Amz-Date=(\\d{8})T\\d{6}Z&X-Amz-Expires=7200&X-Amz-SignedHeaders=host"
        "&X-Amz-Signature=[0-9a-f]{64}$"));
    const QString query = url.query(QUrl::FullyEncoded);
    const QRegularExpressionMatch match = form.match(query);
    ASSERT_TRUE(match.hasMatch()) << query.toStdString();
    EXPECT_EQ(match.captured(1), match.captured(2)) << "credential date and time stamp differ";
}

TEST_F(PresignedUrlTest, UrlPathHoldsTheKeyAsItWasSigned)
{
    // The peer answers 404, so that each download ends at once with its request seen.
    RequestTrap peer(Answering(HttpHead("HTTP/1.1 404 Not Found", "", 0)));
    UseProxy(peer.Port());
    for (const EncodedKey& row : kEncodedKeys) {
        SCOPED_TRACE(row.key.toStdString());
        // A plain HTTP request through a proxy names the whole URL in its first line, so the same
        // text fits the URL and, after "GET ", the request. It stops before the credential's date:
        // Download signs anew and may do so at a later time than the call below.
        const QByteArray start = "http://" + kExampleBucketHost.toLatin1() + row.path
            + "?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIDEXAMPLE/";
        const QUrl url = _downloader.GetAwsPresignedUrl(row.key);
        EXPECT_TRUE(url.toEncoded().startsWith(start)) << url.toEncoded().toStdString();
        EXPECT_EQ(url.fileName(QUrl::FullyDecoded), row.key);

        EXPECT_EQ(_downloader.Download(row.key, TestPath(QStringLiteral("object")), false, nullptr),
                  QNetworkReply::ContentNotFoundError);
        const QByteArray requestLine = peer.LastRequest().split('\r').first();
        EXPECT_TRUE(requestLine.startsWith("GET " + start)) << requestLine.toStdString();
    }
}

TEST_F(PresignedUrlTest, UrlIsSignedForTheInstantOfItsTimeStamp)
{
    const QUrl url = _downloader.GetAwsPresignedUrl(QStringLiteral("ProfileAliases.xml"));
    // The quoted 'Z' is matched as a mere letter, so the result counts as local time. Its date and
    // time are therefore put into a new QDateTime marked as UTC; converting it instead would shift
    // the hour by the machine's offset.
    const QDateTime time = QDateTime::fromString(
        QUrlQuery(url).queryItemValue(QStringLiteral("X-Amz-Date")), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    ASSERT_TRUE(time.isValid()) << url.toString().toStdString();
    EXPECT_EQ(SignedAt(_downloader, url, QDateTime(time.date(), time.time(), Qt::UTC)), url);
}

// botocore's URL for the same object, account and instant; the secret goes through
// standard input.
QUrl BotocoreUrl(const QString& scheme, const QString& key, const QDateTime& time)
{
    const QString script = QStringLiteral(ORV_S3_FIXTURE_DIR "/presign-reference.py");
    QProcess python;
    // The arguments go as a list without a shell, so blanks, '&' and '#' in a key arrive
    // unchanged.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {script, scheme, kExampleBucketHost, key, kExampleAccessKeyId,
                  time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))});
    python.write(kExampleSecretKey);
    // Marks the end of the secret, so that a reader waiting for the end of input can go on.
    python.closeWriteChannel();
    // A process that could not start also ends up here, as waitForFinished then returns false.
    // ADD_FAILURE does not leave the function, so an empty URL is returned and the comparison that
    // follows fails as well.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "botocore's presigner failed (python3-botocore is installed by "
                         "tools/install-packages.sh): "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    // The output's line end has to go first, and StrictMode keeps QUrl from mending a malformed
    // URL without notice.
    return QUrl(QString::fromUtf8(python.readAllStandardOutput().trimmed()), QUrl::StrictMode);
}

void ExpectSameUrl(const QUrl& ours, const QUrl& reference)
{
    EXPECT_EQ(ours.scheme(), reference.scheme());
    EXPECT_EQ(ours.host(), reference.host());
    EXPECT_EQ(ours.port(), reference.port());
    // The key byte for byte as botocore escapes it: every byte but the unreserved ones.
    EXPECT_EQ(ours.path(QUrl::FullyEncoded).toStdString(), reference.path(QUrl::FullyEncoded).toStdString());
    // botocore writes the credential's slashes as %2F; decoded, every parameter is
    // the same, in the same order.
    const auto items = [](const QUrl& url) {
        QStringList parameters;
        for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            parameters << name + QLatin1Char('=') + value;
        return parameters;
    };
    EXPECT_EQ(items(ours), items(reference)) << ours.toString().toStdString() << "\n"
                                             << reference.toString().toStdString();
}

struct BotocoreRow {
    const char* name;
    bool https;
    QString key;
};

class PresignedUrlAgainstBotocore : public PresignedUrlTest,
                                    public ::testing::WithParamInterface<BotocoreRow> {};

TEST_P(PresignedUrlAgainstBotocore, IsTheSameAtAFixedTime)
{
    PluginSettings().setValue(QStringLiteral("UsePort443"), GetParam().https);
    const QString scheme = GetParam().https ? QStringLiteral("https") : QStringLiteral("http");
    // Signed for the present moment; SignedAt then gives the same URL for each of the two fixed
    // times, the first and the last second of 2024.
    const QUrl current = _downloader.GetAwsPresignedUrl(GetParam().key);
    for (const QDateTime& time : {Utc(2024, 1, 1, 0, 0, 0), Utc(2024, 12, 31, 23, 59, 59)}) {
        SCOPED_TRACE(time.toString(Qt::ISODate).toStdString());
        ExpectSameUrl(SignedAt(_downloader, current, time), BotocoreUrl(scheme, GetParam().key, time));
    }
}

TEST_P(PresignedUrlAgainstBotocore, IsTheSameAtItsOwnTime)
{
    PluginSettings().setValue(QStringLiteral("UsePort443"), GetParam().https);
    const QString scheme = GetParam().https ? QStringLiteral("https") : QStringLiteral("http");
    const QUrl url = _downloader.GetAwsPresignedUrl(GetParam().key);
    // botocore is given the time stamp of our URL and not its own clock, so the seconds Python
    // takes to start make no difference. The stamp is read as local time and marked as UTC below.
    const QDateTime time = QDateTime::fromString(
        QUrlQuery(url).queryItemValue(QStringLiteral("X-Amz-Date")), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    ExpectSameUrl(url, BotocoreUrl(scheme, GetParam().key, QDateTime(time.date(), time.time(), Qt::UTC)));
}

// Both schemes occur with the plain and the non-ASCII name. In "HttpsReservedCharacters" the '=',
// '&', '+', blank and parentheses have to be escaped while '~' stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, PresignedUrlAgainstBotocore,
    ::testing::Values(BotocoreRow{"HttpPlainName", false, QStringLiteral("ProfileAliases.xml")},
                      BotocoreRow{"HttpsPlainName", true, QStringLiteral("ProfileAliases.xml")},
                      BotocoreRow{"HttpBlanksAndNonAscii", false, QStringLiteral("Profil Übersicht é.xml")},
                      BotocoreRow{"HttpsBlanksAndNonAscii", true, QStringLiteral("Profil Übersicht é.xml")},
                      BotocoreRow{"HttpsReservedCharacters", true, QStringLiteral("a=b&c+d (1)~.xml")},
                      BotocoreRow{"HttpHashSign", false, QStringLiteral("Hash#1.vz4x")},
                      BotocoreRow{"HttpsQuestionMark", true, QStringLiteral("What?.vz4x")},
                      BotocoreRow{"HttpPerCentSign", false, QStringLiteral("x%41.vz4x")}),
    [](const ::testing::TestParamInfo<BotocoreRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orv::test
