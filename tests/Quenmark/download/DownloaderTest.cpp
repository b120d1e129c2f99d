// Support folder, settings, account and proxy of one downloader test.
#include "DownloaderTest.h"

#include "Quenmark/PluginSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTextStream>
#include <QUrlQuery>

namespace orv::test {

// Gives a downloader test its surroundings and reads back what a download left. SetUp points
// ORV_SUPPORT_DIR at a folder inside the fixture's temporary folder and empties the settings; a
// test then names an account and perhaps a proxy, runs a download, and checks the log and the
// files. The environment guards are members, so they last beyond TearDown until the fixture object
// is destroyed, whereas the settings and the proxy are reset by hand. SignedAt stands apart: it
// rebuilds a presigned URL for another instant.
void DownloaderTest::SetUp()
{
    QDir().mkpath(SupportFolder());
    _supportFolder.emplace("ORV_SUPPORT_DIR", SupportFolder().toUtf8().constData());
    _secretKey.emplace("ORV_SECRET_KEY", nullptr);
    PluginSettings().clear();
}

void DownloaderTest::TearDown()
{
    // The application proxy is shared by the whole process, so one set by UseProxy would otherwise
    // still apply to the tests that run after this one.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    PluginSettings().clear();
}

void DownloaderTest::SetAccount(const QString& bucketHost, const QString& accessKeyId,
                                const QByteArray& secretKey)
{
    PluginSettings settings;
    settings.setValue(QStringLiteral("BucketUrl"), bucketHost);
    settings.setValue(QStringLiteral("Password"), accessKeyId);
    SetSecretKeyFromEnvironment(secretKey);
}

void DownloaderTest::SetSecretKeyFromEnvironment(const QByteArray& secretKey)
{
    _secretKey.reset();
    _secretKey.emplace("ORV_SECRET_KEY", secretKey.constData());
}

void DownloaderTest::UseProxy(quint16 port)
{
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
}

QString DownloaderTest::SupportFolder() const
{
    return QString::fromStdString(_folder.File("support"));
}

QString DownloaderTest::TestPath(const QString& name) const
{
    return QString::fromStdString(_folder.File(name.toStdString()));
}

QString DownloaderTest::LogPath() const
{
    return SupportFolder() + QStringLiteral("/AwsBucketDownloader.log");
}

QStringList DownloaderTest::LogLines() const
{
    QFile log(LogPath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Read as written: in the encoding of the system locale.
    QTextStream stream(&log);
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    return lines;
}

// With one reason the log must have five lines: 0, which is not compared, 1 with the download, 2
// with the reason, 3 with the result and 4 empty. The size is asserted first because the indexing
// below relies on it.
void DownloaderTest::ExpectOneFailedEntry(const QString& key, const QString& localPath, int code,
                                          const QStringList& reasons) const
{
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 4 + reasons.size()) << lines.join('\n').toStdString();
    // The two-argument form of arg() fills both places in one pass, so a "%2" inside the key is
    // not taken for a place marker.
    EXPECT_EQ(lines[1], QStringLiteral("Download: %1 to %2").arg(key, localPath));
    for (int i = 0; i < reasons.size(); ++i) {
        EXPECT_TRUE(lines[2 + i].contains(reasons[i])) << lines[2 + i].toStdString() << "\nlacks\n"
                                                      << reasons[i].toStdString();
    }
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("failed: ErrorNo %1").arg(code));
    EXPECT_EQ(lines.last(), QString());
}

void DownloaderTest::WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

void DownloaderTest::ExpectLeftBehind(const QString& localPath, const std::optional<QByteArray>& expected)
{
    // An empty byte array is not the same as none: it takes this branch and is compared as
    // content.
    if (expected) {
        EXPECT_EQ(ReadFile(localPath), *expected) << "not the expected file at " << localPath.toStdString();
    } else {
        EXPECT_FALSE(QFileInfo::exists(localPath)) << "something of the transfer is left";
    }
    EXPECT_EQ(FilesBeside(localPath), QStringList()) << "a copy or a temporary file is left";
}

QStringList DownloaderTest::FilesBeside(const QString& localPath)
{
    // Compared as text: the names of the tests' objects hold '?' and other pattern characters.
    const QFileInfo local(localPath);
    QStringList names;
    for (const QString& name : local.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(local.fileName()) && name != local.fileName())
            names << name;
    }
    return names;
}

QUrl DownloaderTest::SignedAt(const AwsBucketDownloader& downloader, const QUrl& url,
                              const QDateTime& time)
{
    QUrl resource = url;
    resource.setQuery(QString());
    const QString stamp = downloader.GetIso8601DateFormat(time);
    const QString date = stamp.left(8);
    // The URL keeps its own X-Amz-Expires and X-Amz-SignedHeaders items, so they must equal the
    // two texts signed here, or the new signature does not fit the URL.
    const QByteArray signature = downloader.GetAwsSignature(
        resource, time, QStringLiteral("&X-Amz-Expires=7200"), QStringLiteral("&X-Amz-SignedHeaders=host"));

    QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (auto& [name, value] : items) {
        // A credential has the form key/date/region/service/aws4_request: its second part is
        // replaced by the new date, the parts around it are kept.
        if (name == QLatin1String("X-Amz-Date"))
            value = stamp;
        else if (name == QLatin1String("X-Amz-Credential"))
            value = value.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + date
                + QLatin1Char('/') + value.section(QLatin1Char('/'), 2);
        else if (name == QLatin1String("X-Amz-Signature"))
            value = QString::fromLatin1(signature);
    }
    QUrlQuery query;
    query.setQueryItems(items);
    QUrl signedUrl = resource;
    signedUrl.setQuery(query);
    return signedUrl;
}

} // namespace orv::test
