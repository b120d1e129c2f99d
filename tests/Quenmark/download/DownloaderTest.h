// The ground every downloader test stands on: its own support folder and an empty
// settings store, an account, a proxy for Qt's network access, and helpers to read
// back files and the download log.
#pragma once

#include "IsolatedFolders.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "Quenmark/AwsBucketDownloader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>

// Failures show URLs as text, as they show texts (IsolatedFolders.h).
inline void PrintTo(const QUrl& url, std::ostream* out)
{
    *out << url.toEncoded().toStdString();
}

namespace orv::test {

// The example account of the Signature Version 4 documentation: fixed inputs for
// known-answer rows, never a real account.
inline const QString kExampleAccessKeyId = QStringLiteral("AKIDEXAMPLE");
inline const QByteArray kExampleSecretKey = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
inline const QString kExampleBucketHost = QStringLiteral("bucket.s3.eu-west-1.amazonaws.com");

// Rows of parameterised tests print as their names.
template <typename Row, typename = decltype(std::declval<const Row&>().name)>
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The account in the settings, with the secret key in ORV_SECRET_KEY.
    void SetAccount(const QString& bucketHost, const QString& accessKeyId, const QByteArray& secretKey);
    void SetSecretKeyFromEnvironment(const QByteArray& secretKey);
    // Points Qt's application proxy at a loopback port.
    static void UseProxy(quint16 port);

    QString SupportFolder() const;
    // A path in the test's own folder (beside the support folder, not in it).
    QString TestPath(const QString& name) const;
    QString LogPath() const;
    QStringList LogLines() const;
    // The log holds one entry, for `key` to `localPath`, that failed with `code`; between
    // its "Download: " line and its result stand one line for each reason, holding it.
    void ExpectOneFailedEntry(const QString& key, const QString& localPath, int code,
                              const QStringList& reasons) const;

    static void WriteFile(const QString& path, const QByteArray& content);
    // What a download left at `localPath`: the bytes `expected` (no file when there are
    // none), and neither a ".bak" copy nor a temporary file beside it.
    static void ExpectLeftBehind(const QString& localPath, const std::optional<QByteArray>& expected);
    // Files beside `localPath` whose names begin with its name, the file itself excluded.
    static QStringList FilesBeside(const QString& localPath);

    // `url` (a presigned URL of the downloader) signed again for `time`: the same
    // parameters with the date texts and the signature of that instant.
    static QUrl SignedAt(const AwsBucketDownloader& downloader, const QUrl& url, const QDateTime& time);

    TemporaryFolder _folder;
    std::optional<ScopedEnvironment> _supportFolder;
    std::optional<ScopedEnvironment> _secretKey;
};

} // namespace orv::test
