// Fetches single objects of the suite's cloud-storage bucket with presigned Signature
// Version 4 GET requests, keeping the previous local file in place until the new one is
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

#include <memory>

class DownloadTarget;
class QNetworkReply;
class QWidget;

class QUENMARK_EXPORT AwsBucketDownloader : public QObject {
    Q_OBJECT

public:
    // Results of Download; every other value is the request's network error code as
    // Qt's network access reports it, among them 4 (TimeoutError) when no data came
    // for the setting "DownloadTimeout" (seconds) and 5 (OperationCanceledError) when
    // the user closed the progress dialog.
    static constexpr int ResultSuccess = 0;
    // The setting "UseOnLine" is false: nothing was done.
    static constexpr int ResultSwitchedOff = 5;
    // The account settings are incomplete or the secret key was refused: nothing was
    // sent and the local file was not touched.
    static constexpr int ResultNoAccount = 1001;
    // The download's file could not be written whole, or not put in place: nothing of
    // the transfer is left and the previous file stays.
    static constexpr int ResultLocalFileNotWritable = 1002;
    // The server answered with a status outside 2xx that Qt counts as no error, such as a
    // redirect (never followed: the signature holds for the bucket's host alone).
    static constexpr int ResultUnexpectedStatus = 1003;
    // Seconds without any data before a transfer is given up, unless the setting says otherwise.
    static constexpr int DefaultTimeoutSeconds = 30;

    explicit AwsBucketDownloader(QObject* parent);
    ~AwsBucketDownloader() override;

    // Copies the object `key` (a bare file name) to the absolute path `localPath` and
    // returns when the transfer has ended, processing the main thread's events
    // meanwhile; with `showProgress` behind a progress dialog whose parent is `parent`
    // and whose close button cancels. Whatever the outcome, the file that was at
    // `localPath` stays there untouched unless the whole object replaces it.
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
    // Appends what the reply has available to the download's file; a failed write
    // aborts the reply, so that a short file never counts as downloaded.
    void AppendAvailableBytes(QNetworkReply* reply);
    // The result code of a finished reply, with its reason in the log.
    qint32 ResultOf(QNetworkReply* reply);
    // Writes the last lines of a log entry and returns `result`.
    qint32 EndLogEntry(qint32 result);

    QNetworkAccessManager _networkManager;
    qint32 _error;
    bool _finished;
    qint32 _bytesTotal;
    qint32 _bytesReceived;
    QFile _logFile;
    // The file of the running download, beside its local path.
    std::unique_ptr<DownloadTarget> _target;
    bool _writeFailed;
    // The user closed the progress dialog of the running download.
    bool _cancelled;
    int _timeoutSeconds;
};
