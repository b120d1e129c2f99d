// The cloud downloader: presigned Signature Version 4 URLs (query-string form, signed
// header "host" only, unsigned payload) and the download with its ".bak" copy, progress
// dialog and download log.
#include "Quenmark/AwsBucketDownloader.h"

#include "AwsAccount.h"
#include "Quenmark/Environment.h"
#include "Quenmark/PluginSettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace {

const QString HttpPrefix = QStringLiteral("http://");
const QString HttpsPrefix = QStringLiteral("https://");
const QString HashingAlgorithm = QStringLiteral("AWS4-HMAC-SHA256");
const QString XAmzDate = QStringLiteral("X-Amz-Date");
const QString Request = QStringLiteral("aws4_request");
const QString Host = QStringLiteral("host");
const QString NewLine = QStringLiteral("\n");
const QString Slash = QStringLiteral("/");
const QString Region = QStringLiteral("eu-west-1");
const QString Service = QStringLiteral("s3");
const QString Expiry = QStringLiteral("X-Amz-Expires=7200");

const QString UseOnLineKey = QStringLiteral("UseOnLine");
const QString UsePort443Key = QStringLiteral("UsePort443");
const QString LogFileName = QStringLiteral("AwsBucketDownloader.log");
const QString BackupSuffix = QStringLiteral(".bak");

QString DateStamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd"));
}

QString CredentialScope(const QDateTime& time)
{
    return DateStamp(time) + Slash + Region + Slash + Service + Slash + Request;
}

QByteArray Hmac(const QByteArray& key, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// Moves the file at `path` to `backupPath` so that it can come back after a failure.
// A copy left by an interrupted download is older than the file at `path`, so it
// gives way. Returns false, with the reason, when something is in the way; then
// nothing has been touched.
bool MovePreviousFileAside(const QString& path, const QString& backupPath, bool* moved,
                           QString* problem)
{
    *moved = false;
    const QFileInfo previous(path);
    if (!previous.exists() && !previous.isSymLink())
        return true;
    if (!previous.isFile()) {
        *problem = QStringLiteral("Cannot write %1: it is not a file").arg(path);
        return false;
    }
    if (QFileInfo::exists(backupPath) || QFileInfo(backupPath).isSymLink())
        QFile::remove(backupPath);
    if (!QFile::rename(path, backupPath)) {
        *problem = QStringLiteral("Cannot move %1 to %2").arg(path, backupPath);
        return false;
    }
    *moved = true;
    return true;
}

std::unique_ptr<QProgressDialog> CreateProgressDialog(const QString& key, QWidget* parent)
{
    auto dialog = std::make_unique<QProgressDialog>(
        parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setLabelText(AwsBucketDownloader::tr("Downloading %1 ...").arg(key));
    dialog->setCancelButton(nullptr);
    dialog->setRange(0, 100);
    dialog->setWindowTitle(AwsBucketDownloader::tr("Download Profile"));
    dialog->setMinimumWidth(500);
    dialog->setMinimumDuration(1000);
    dialog->setValue(0);
    return dialog;
}

} // namespace

AwsBucketDownloader::AwsBucketDownloader(QObject* parent)
    : QObject(parent)
    , _networkManager()
    , _error(0)
    , _finished(false)
    , _bytesTotal(0)
    , _bytesReceived(0)
    , _writeFailed(false)
{
    _logFile.setFileName(Environment::GetTempDir().absoluteFilePath(LogFileName));
    _logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);

    PluginSettings settings;
    if (!settings.contains(UsePort443Key))
        settings.setValue(UsePort443Key, false);
    if (!settings.contains(UseOnLineKey))
        settings.setValue(UseOnLineKey, true);

    connect(&_networkManager, &QNetworkAccessManager::finished, this,
            &AwsBucketDownloader::slotFinished);
    connect(&_networkManager, &QNetworkAccessManager::sslErrors, this,
            &AwsBucketDownloader::slotSslErrors);
}

AwsBucketDownloader::~AwsBucketDownloader()
{
    _logFile.close();
}

qint32 AwsBucketDownloader::Download(const QString& key, const QString& localPath,
                                     bool showProgress, QWidget* parent)
{
    if (!PluginSettings().value(UseOnLineKey, true).toBool()) {
        _error = ResultSwitchedOff;
        return _error;
    }

    const QDateTime now = QDateTime::currentDateTime();
    WriteLogLine(now.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                 + now.toString(QStringLiteral("hh:mm:ss")));
    WriteLogLine(QStringLiteral("Download: ") + key + QStringLiteral(" to ") + localPath);

    // Without a complete account the request could only be refused: send nothing.
    const QString accountProblem = AwsAccount::Problem();
    if (!accountProblem.isEmpty()) {
        WriteLogLine(accountProblem);
        _error = ResultNoAccount;
        return EndLogEntry(_error);
    }

    const QString backupPath = localPath + BackupSuffix;
    bool movedAside = false;
    QString fileProblem;
    if (!MovePreviousFileAside(localPath, backupPath, &movedAside, &fileProblem)) {
        WriteLogLine(fileProblem);
        _error = ResultLocalFileNotWritable;
        return EndLogEntry(_error);
    }
    // The received bytes must have somewhere to go before anything is sent.
    _targetFile.setFileName(localPath);
    if (!_targetFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteLogLine(QStringLiteral("Cannot write %1: %2").arg(localPath, _targetFile.errorString()));
        if (movedAside)
            QFile::rename(backupPath, localPath);
        _error = ResultLocalFileNotWritable;
        return EndLogEntry(_error);
    }

    _finished = false;
    _error = 0;
    _bytesTotal = 0;
    _bytesReceived = 0;
    _writeFailed = false;

    const std::unique_ptr<QProgressDialog> progress =
        showProgress ? CreateProgressDialog(key, parent) : nullptr;

    QNetworkReply* reply = _networkManager.get(QNetworkRequest(GetAwsPresignedUrl(key)));
    connect(reply, &QNetworkReply::downloadProgress, this, &AwsBucketDownloader::slotDownloadProgress);
    connect(reply, &QNetworkReply::readyRead, this, &AwsBucketDownloader::slotReadyRead);

    while (!_finished) {
        // Waits for the next event instead of spinning; the reply's own events end the wait.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (progress) {
            if (_bytesTotal != 0)
                progress->setMaximum(_bytesTotal);
            progress->setValue(_bytesReceived);
        }
    }

    if (_error != 0) {
        // Whatever arrived (a partial body, the server's error text) is no download.
        QFile::remove(localPath);
        if (movedAside)
            QFile::rename(backupPath, localPath);
    } else {
        QFile::remove(backupPath);
    }
    if (progress)
        progress->close();
    return EndLogEntry(_error);
}

QUrl AwsBucketDownloader::GetAwsPresignedUrl(const QString& key) const
{
    // One instant for every date text of the URL.
    const QDateTime time = QDateTime::currentDateTimeUtc();
    const bool https = PluginSettings().value(UsePort443Key, false).toBool();
    const QString base = (https ? HttpsPrefix : HttpPrefix) + AwsAccount::BucketUrl();
    const QUrl resource(base + Slash + key, QUrl::TolerantMode);

    const QString expiresQuery = QLatin1Char('&') + Expiry;
    const QString signedHeadersQuery = QStringLiteral("&X-Amz-SignedHeaders=") + Host;
    const QString query = QStringLiteral("?X-Amz-Algorithm=") + HashingAlgorithm
        + QStringLiteral("&X-Amz-Credential=") + AwsAccount::AccessKeyId() + Slash + CredentialScope(time)
        + QLatin1Char('&') + XAmzDate + QLatin1Char('=') + GetIso8601DateFormat(time)
        + expiresQuery + signedHeadersQuery + QStringLiteral("&X-Amz-Signature=")
        + QString::fromLatin1(GetAwsSignature(resource, time, expiresQuery, signedHeadersQuery));
    return QUrl(resource.toString() + query, QUrl::TolerantMode);
}

QString AwsBucketDownloader::GetIso8601DateFormat(const QDateTime& time) const
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QByteArray AwsBucketDownloader::GetAwsSignature(const QUrl& url, const QDateTime& time,
                                                const QString& expiresQuery,
                                                const QString& signedHeadersQuery) const
{
    const QByteArray canonicalHash = GetCanonicalHeader(url, time, expiresQuery, signedHeadersQuery);
    const QByteArray stringToSign = GetStringToSign(time, canonicalHash);

    const QByteArray dateKey = Hmac("AWS4" + AwsAccount::SecretKey(nullptr), DateStamp(time).toUtf8());
    const QByteArray regionKey = Hmac(dateKey, Region.toUtf8());
    const QByteArray serviceKey = Hmac(regionKey, Service.toUtf8());
    const QByteArray signingKey = Hmac(serviceKey, Request.toUtf8());
    return Hmac(signingKey, stringToSign).toHex();
}

QByteArray AwsBucketDownloader::GetCanonicalHeader(const QUrl& url, const QDateTime& time,
                                                   const QString& expiresQuery,
                                                   const QString& signedHeadersQuery) const
{
    const auto encode = [this](const QString& text) { return UriEncode(text, true, true, true); };
    const QString canonicalQuery = encode(QStringLiteral("X-Amz-Algorithm")) + QLatin1Char('=')
        + encode(HashingAlgorithm)
        // Each element of the credential by itself, so that its slashes become "%2F".
        + QLatin1Char('&') + encode(QStringLiteral("X-Amz-Credential")) + QLatin1Char('=')
        + encode(AwsAccount::AccessKeyId()) + encode(Slash) + encode(DateStamp(time)) + encode(Slash)
        + encode(Region) + encode(Slash) + encode(Service) + encode(Slash) + encode(Request)
        + QLatin1Char('&') + encode(XAmzDate) + QLatin1Char('=') + encode(GetIso8601DateFormat(time))
        + UriEncode(expiresQuery, true, false, false)
        + UriEncode(signedHeadersQuery, true, false, false);

    const QStringList lines = {
        QStringLiteral("GET"),
        Slash + UriEncode(url.fileName(QUrl::FullyDecoded), false, true, true),
        canonicalQuery,
        Host + QLatin1Char(':') + url.host().trimmed(),
        QString(),
        Host,
        QStringLiteral("UNSIGNED-PAYLOAD"),
    };
    return QCryptographicHash::hash(lines.join(NewLine).toUtf8(), QCryptographicHash::Sha256).toHex();
}

QByteArray AwsBucketDownloader::GetStringToSign(const QDateTime& time,
                                                const QByteArray& canonicalHash) const
{
    return (HashingAlgorithm + NewLine + GetIso8601DateFormat(time) + NewLine + CredentialScope(time)
            + NewLine).toUtf8()
        + canonicalHash;
}

QString AwsBucketDownloader::UriEncode(const QString& input, bool encodeSlash, bool encodeEquals,
                                       bool encodeAmpersand) const
{
    // Byte by byte of the UTF-8 form: every byte of a non-ASCII character is above
    // 0x7F, so the whole character is written as triplets.
    static const char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : input.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        const bool keptPlain = (byte == '/' && !encodeSlash) || (byte == '=' && !encodeEquals)
            || (byte == '&' && !encodeAmpersand);
        if (unreserved || keptPlain) {
            encoded += QLatin1Char(c);
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hexDigits[byte >> 4]);
            encoded += QLatin1Char(hexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

void AwsBucketDownloader::slotFinished(QNetworkReply* reply)
{
    if (_targetFile.isOpen()) {
        AppendAvailableBytes(reply);
        _targetFile.close();
    }
    _finished = true;
    _error = _writeFailed ? ResultLocalFileNotWritable : static_cast<qint32>(reply->error());
    reply->deleteLater();
}

void AwsBucketDownloader::slotSslErrors(QNetworkReply*, const QList<QSslError>& errors)
{
    WriteLogLine(QStringLiteral("SslErrors: ") + _targetFile.fileName());
    for (const QSslError& error : errors)
        WriteLogLine(QStringLiteral("   ") + error.errorString());
    WriteLogLine(QString());
}

void AwsBucketDownloader::slotDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    _bytesReceived = static_cast<qint32>(bytesReceived);
    _bytesTotal = static_cast<qint32>(bytesTotal);
}

void AwsBucketDownloader::slotReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply && _targetFile.isOpen())
        AppendAvailableBytes(reply);
}

void AwsBucketDownloader::AppendAvailableBytes(QNetworkReply* reply)
{
    if (_writeFailed)
        return;
    const QByteArray data = reply->readAll();
    if (_targetFile.write(data) == data.size())
        return;
    WriteLogLine(QStringLiteral("Cannot write %1: %2").arg(_targetFile.fileName(), _targetFile.errorString()));
    _writeFailed = true;
    reply->abort();
}

void AwsBucketDownloader::WriteLogLine(const QString& line)
{
    if (!_logFile.isOpen())
        return;
    QTextStream stream(&_logFile);
    stream << line << '\n';
    stream.flush();
    // Each line reaches the disk at once: the log stays open for the downloader's life.
    _logFile.flush();
}

qint32 AwsBucketDownloader::EndLogEntry(qint32 result)
{
    WriteLogLine(result == ResultSuccess ? QStringLiteral("successful")
                                         : QStringLiteral("failed: ErrorNo %1").arg(result));
    WriteLogLine(QString());
    return result;
}
