// Fetches single objects of the suite's cloud-storage bucket with presigned Signature
// Version 4 GET requests, keeping the previous local file until the new one is
// complete, and records every download in "AwsBucketDownloader.log".
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QWidget;

class QUENMARK_EXPORT AwsBucketDownloader : public QObject {
    Q_OBJECT

public:
    // Results of Download; every other value is the request's network error code as
    // Qt's network access reports it.
    static constexpr int ResultSuccess = 0;
    // The setting "UseOnLine" is false: nothing was done.
    static constexpr int ResultSwitchedOff = 5;
    // The account settings are incomplete or the secret key was refused: nothing was
    // sent and no file was touched.
    static constexpr int ResultNoAccount = 1001;
    // The local file could not be written: nothing of the transfer is left and the
    // previous file is back.
    static constexpr int ResultLocalFileNotWritable = 1002;

    explicit AwsBucketDownloader(QObject* parent);
    ~AwsBucketDownloader() override;

    // Copies the object `key` (a bare file name) to the absolute path `localPath` and
    // returns when the transfer has ended, processing the main thread's events
    // meanwhile; with `showProgress` behind a progress dialog whose parent is `parent`.
    qint32 Download(const QString& key, const QString& localPath, bool showProgress,
                    QWidget* parent);

    // The presigned download URL of the object `key`, signed for the current time.
    QUrl GetAwsPresignedUrl(const QString& key) const;
    // "yyyyMMddTHHmmssZ" of `time` in UTC.
    QString GetIso8601DateFormat(const QDateTime& time) const;
    // The signature of a GET of the resource `url` (no query) at `time`: 64 lower-case
    // hex digits. The two fragments are "&X-Amz-Expires=7200" and
    // "&X-Amz-SignedHeaders=host" exactly as they stand in the URL's query.
    QByteArray GetAwsSignature(const QUrl& url, const QDateTime& time,
                               const QString& expiresQuery,
                               const QString& signedHeadersQuery) const;
    // The lower-case hex SHA-256 of the canonical request for the same arguments.
    QByteArray GetCanonicalHeader(const QUrl& url, const QDateTime& time,
                                  const QString& expiresQuery,
                                  const QString& signedHeadersQuery) const;
    QByteArray GetStringToSign(const QDateTime& time, const QByteArray& canonicalHash) const;
    // Percent-encodes all but the unreserved characters, as UTF-8 bytes with upper-case
    // hex digits; "/", "=" and "&" only when asked.
    QString UriEncode(const QString& input, bool encodeSlash, bool encodeEquals,
                      bool encodeAmpersand) const;

signals:
    void totalSizeChanged(int bytesTotal);
    void receivedChanged(int bytesReceived);

private slots:
    void slotFinished(QNetworkReply* reply);
    void slotSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void slotDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void slotReadyRead();

private:
    void WriteLogLine(const QString& line);
    // Appends what the reply has available to the local file; a failed write aborts
    // the reply, so that a short file never counts as downloaded.
    void AppendAvailableBytes(QNetworkReply* reply);
    // Writes the last lines of a log entry and returns `result`.
    qint32 EndLogEntry(qint32 result);

    QNetworkAccessManager _networkManager;
    qint32 _error;
    bool _finished;
    qint32 _bytesTotal;
    qint32 _bytesReceived;
    QFile _logFile;
    QFile _targetFile;
    bool _writeFailed;
};
