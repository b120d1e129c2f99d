// The ground of the catalog's download tests: the downloader tests' support folder,
// settings and account, a catalog fixture in that folder, and the S3 test server's
// catalog buckets, which tests choose by name (tests/fixtures/s3/seed-bucket.py).
#pragma once

#include "DownloaderTest.h"
#include "ProfileCatalogFixture.h"
#include "S3TestServer.h"

#include <QStringList>

namespace orv::test {

class CatalogDownloadTest : public DownloaderTest {
protected:
    // The object names of the downloads that the log records, in order.
    QStringList DownloadedObjects() const;
    // The "Download: " lines of the log.
    QStringList DownloadLines() const;

    ProfileCatalogFixture files{SupportFolder()};
};

// Against the S3 test server, through its forwarding proxy; skipped when it is not there.
class CatalogAgainstS3 : public CatalogDownloadTest {
protected:
    void SetUp() override;

    static const S3TestServer& Server() { return S3TestServer::Get(); }
    // Signs for the bucket of that name from now on.
    void UseBucket(const QString& bucket);
    // The bytes that were uploaded as `key` into `bucket`.
    static QByteArray BucketObject(const QString& bucket, const QString& key);
};

} // namespace orv::test
