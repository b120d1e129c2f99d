// The catalog buckets of the S3 test server and what the download log says of them.
#include "CatalogDownloadTest.h"

#include <QRegularExpression>

namespace orv::test {

QStringList CatalogDownloadTest::DownloadLines() const
{
    return LogLines().filter(QRegularExpression(QStringLiteral("^Download: ")));
}

QStringList CatalogDownloadTest::DownloadedObjects() const
{
    QStringList objects;
    for (const QString& line : DownloadLines())
        objects << line.mid(10).section(QStringLiteral(" to "), 0, 0);
    return objects;
}

void CatalogAgainstS3::SetUp()
{
    CatalogDownloadTest::SetUp();
    ORV_REQUIRE_S3_TEST_SERVER();
    UseBucket(QStringLiteral("orv-catalog"));
    UseProxy(Server().ProxyPort());
}

void CatalogAgainstS3::UseBucket(const QString& bucket)
{
    // The test bucket's host with the bucket's own name in front.
    const QString host = Server().BucketHost();
    SetAccount(bucket + host.mid(host.indexOf(QLatin1Char('.'))), Server().AccessKeyId(), Server().SecretKey());
}

QByteArray CatalogAgainstS3::BucketObject(const QString& bucket, const QString& key)
{
    return Server().Object(bucket + QLatin1Char('/') + key);
}

} // namespace orv::test
