// The cloud downloader: presigned Signature Version 4 URLs (query-string form, signed
// header "host" only, unsigned payload) and the download into a file that replaces the
// local one only when complete, with its time limit, progress dialog and download log.
#include "Quenmark/AwsBucketDownloader.h"

#include "AwsAccount.h"
#include "DownloadTarget.h"
#include "Quenmark/Environment.h"
#include "Quenmark/PluginSettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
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
// Region and service go into both the credential scope and the signing key. The server derives its
// own key from the scope, so a request for a bucket in another region is refused.
const QString Region = QStringLiteral("eu-west-1");
const QString Service = QStringLiteral("s3");
const QString Expiry = QStringLiteral("X-Amz-Expires=7200");

const QString UseOnLineKey = QStringLiteral("UseOnLine");
const QString UsePort443Key = QStringLiteral("UsePort443");
const QString DownloadTimeoutKey = QStringLiteral("DownloadTimeout");
const QString LogFileName = QStringLiteral("AwsBucketDownloader.log");

// The day must be the UTC day, as in the full time stamp: half past midnight on the 2nd in a zone
// two hours ahead gives the stamp of the 1st.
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
    // Qt takes the message first and the key second, the reverse of this helper; swapped arguments
    // would compile and give a wrong signature.
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// The setting "DownloadTimeout": whole seconds from one up to a day, else the default.
int TimeoutSeconds()
{
    bool valid = false;
    const int seconds = PluginSettings().value(DownloadTimeoutKey).toInt(&valid);
    if (!valid || seconds < 1)
        return AwsBucketDownloader::DefaultTimeoutSeconds;
    // The cap keeps the later conversion to milliseconds within an int: 86400 s become 86,400,000
    // ms, while 3,000,000 s would overflow.
    return std::min(seconds, 24 * 60 * 60);
}

bool IsSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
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
    dialog->setObjectName(QStringLiteral("_downloadProgressDialog"));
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
    , _target(std::make_unique<DownloadTarget>())
    , _writeFailed(false)
    , _cancelled(false)
    , _timeoutSeconds(DefaultTimeoutSeconds)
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

// Looks synchronous to the caller but runs an event loop inside: the slots fill the target and set
// _error, and the loop ends when slotFinished sets _finished. The members hold the state of one
// transfer, so no second Download may start on the same object from an event handled meanwhile.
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

    const QString leftover = DownloadTarget::ClearLeftovers(localPath);
    if (!leftover.isEmpty())
        WriteLogLine(leftover);

    // Without a complete account the request could only be refused: send nothing.
    const QString accountProblem = AwsAccount::Problem();
    if (!accountProblem.isEmpty()) {
        WriteLogLine(accountProblem);
        _error = ResultNoAccount;
        return EndLogEntry(_error);
    }

    // The received bytes must have somewhere to go before anything is sent.
    QString fileProblem;
    if (!_target->Open(localPath, &fileProblem)) {
        WriteLogLine(fileProblem);
        _error = ResultLocalFileNotWritable;
        return EndLogEntry(_error);
    }

    // Values of an earlier download must go before the request is sent: a _finished still true
    // would skip the wait loop and commit a target that has received nothing.
    _finished = false;
    _error = 0;
    _bytesTotal = 0;
    _bytesReceived = 0;
    _writeFailed = false;
    _cancelled = false;
    _timeoutSeconds = TimeoutSeconds();

    const std::unique_ptr<QProgressDialog> progress =
        showProgress ? CreateProgressDialog(key, parent) : nullptr;

    QNetworkRequest request(GetAwsPresignedUrl(key));
    // The signature covers host and path, so it would not fit a redirect's destination. A redirect
    // is left unfollowed and reaches ResultOf as a plain status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A peer that sends nothing for this long (no answer, a stall after the headers)
    // ends the transfer; the clock starts again with every byte.
    request.setTransferTimeout(_timeoutSeconds * 1000);
    QNetworkReply* reply = _networkManager.get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &AwsBucketDownloader::slotDownloadProgress);
    connect(reply, &QNetworkReply::readyRead, this, &AwsBucketDownloader::slotReadyRead);

    if (progress) {
        // Closing the dialog (its close button, or Escape) gives the download up.
        const auto cancel = [this, reply] {
            // Closing the dialog after the loop can raise these signals again, and one closing may
            // raise both; once the reply has finished there is nothing left to cancel.
            if (_finished)
                return;
            // Set before abort, which emits finished and so runs slotFinished and ResultOf before
            // it returns; set later, the cancellation would be logged as a timeout.
            _cancelled = true;
            reply->abort();
        };
        connect(progress.get(), &QProgressDialog::canceled, reply, cancel);
        connect(progress.get(), &QDialog::rejected, reply, cancel);
    }

    while (!_finished) {
        // Waits for the next event instead of spinning; the reply's own events end the wait.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (progress) {
            // An unknown total (-1) shows Qt's busy bar; as a maximum it would freeze the bar.
            if (_bytesTotal < 0)
                progress->setRange(0, 0);
            else if (_bytesTotal != 0)
                progress->setMaximum(_bytesTotal);
            // With 2048 bytes in total and 512 received the bar stands at 25 percent. Before the
            // first report the total is 0 and the range stays 0 to 100.
            progress->setValue(_bytesReceived);
        }
    }

    if (_error == 0) {
        // A failed Commit turns a finished transfer into a failure, so that success is reported
        // only with the local file in place.
        if (!_target->Commit(&fileProblem)) {
            WriteLogLine(fileProblem);
            _error = ResultLocalFileNotWritable;
        }
    } else {
        // Whatever arrived (a partial body, the server's error text) is no download.
        _target->Discard();
    }
    if (progress)
        progress->close();
    return EndLogEntry(_error);
}

// The URL and the text signed for it are built separately from the same instant, scope and
// settings. A parameter changed in one must be changed in the other, or the server computes a
// different signature.
QUrl AwsBucketDownloader::GetAwsPresignedUrl(const QString& key) const
{
    // One instant for every date text of the URL.
    const QDateTime time = QDateTime::currentDateTimeUtc();
    const bool https = PluginSettings().value(UsePort443Key, false).toBool();
    const QString base = (https ? HttpsPrefix : HttpPrefix) + AwsAccount::BucketUrl();
    // The key is encoded as in the canonical request, so that the server reads the very
    // name that was signed: a '#' or '?' in it would end the path, a "%41" stand for 'A'.
    const QUrl resource(base + Slash + UriEncode(key, false, true, true), QUrl::TolerantMode);

    const QString expiresQuery = QLatin1Char('&') + Expiry;
    const QString signedHeadersQuery = QStringLiteral("&X-Amz-SignedHeaders=") + Host;
    // X-Amz-Signature comes last because it cannot be part of what it signs. The credential's
    // slashes stay plain here; the canonical query writes them as %2F, the form to which the
    // server brings them before checking.
    const QString query = QStringLiteral("?X-Amz-Algorithm=") + HashingAlgorithm
        + QStringLiteral("&X-Amz-Credential=") + AwsAccount::AccessKeyId() + Slash + CredentialScope(time)
        + QLatin1Char('&') + XAmzDate + QLatin1Char('=') + GetIso8601DateFormat(time)
        + expiresQuery + signedHeadersQuery + QStringLiteral("&X-Amz-Signature=")
        + QString::fromLatin1(GetAwsSignature(resource, time, expiresQuery, signedHeadersQuery));
    return QUrl(resource.toString(QUrl::FullyEncoded) + query, QUrl::TolerantMode);
}

QString AwsBucketDownloader::GetIso8601DateFormat(const QDateTime& time) const
{
    // The quoted letters are literals. The Z states UTC, hence the conversion first: half past one
    // in the afternoon UTC ends in T133000Z.
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Signature Version 4 in three steps: hash the canonical request, put that hash into the string to
// sign, and sign it with a key derived from the secret through day, region, service and request
// type. Those four must equal the parts of CredentialScope, in the same order, because the server
// repeats the chain from them.
QByteArray AwsBucketDownloader::GetAwsSignature(const QUrl& url, const QDateTime& time,
                                                const QString& expiresQuery,
                                                const QString& signedHeadersQuery) const
{
    const QByteArray canonicalHash = GetCanonicalHeader(url, time, expiresQuery, signedHeadersQuery);
    const QByteArray stringToSign = GetStringToSign(time, canonicalHash);

    // Download has already stopped on an empty secret, so the reason is not asked for here. Each
    // step keys the next with its 32 raw bytes; only the final signature becomes hexadecimal.
    const QByteArray dateKey = Hmac("AWS4" + AwsAccount::SecretKey(nullptr), DateStamp(time).toUtf8());
    const QByteArray regionKey = Hmac(dateKey, Region.toUtf8());
    const QByteArray serviceKey = Hmac(regionKey, Service.toUtf8());
    const QByteArray signingKey = Hmac(serviceKey, Request.toUtf8());
    return Hmac(signingKey, stringToSign).toHex();
}

// Builds the canonical request and returns its SHA-256 as 64 lower-case hexadecimal digits. The
// query parameters must stand in the order of their names, as they do here from Algorithm to
// SignedHeaders; a new one has to go in its sorted place.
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

    // The order and number of lines are fixed by the signing scheme. The empty string is the blank
    // line that ends the header list, and the Host after it names the signed headers; without the
    // blank the hash would differ from the server's.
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

// The flags say which of '/', '=' and '&' are data to be escaped and which are separators to be
// kept. With encodeSlash false, "a b/ü" becomes a%20b/%C3%BC; with it true the slash becomes %2F.
QString AwsBucketDownloader::UriEncode(const QString& input, bool encodeSlash, bool encodeEquals,
                                       bool encodeAmpersand) const
{
    // Byte by byte of the UTF-8 form: every byte of a non-ASCII character is above
    // 0x7F, so the whole character is written as triplets.
    static const char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : input.toUtf8()) {
        // A plain char may be signed; without the cast a byte such as 0xC3 would be negative and
        // give a negative index into hexDigits.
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
    // Bytes that arrived with the end of the transfer are taken before the result is judged,
    // because a failed write here must count in ResultOf.
    if (_target->IsOpen())
        AppendAvailableBytes(reply);
    _finished = true;
    _error = ResultOf(reply);
    reply->deleteLater();
}

qint32 AwsBucketDownloader::ResultOf(QNetworkReply* reply)
{
    // A failed write aborts the reply, which then reports a cancellation; checked after that
    // error, it would pass for a timeout.
    if (_writeFailed)
        return ResultLocalFileNotWritable;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        // Aborted by the user through the dialog, or else by Qt's transfer timeout.
        if (_cancelled) {
            WriteLogLine(QStringLiteral("Cancelled by the user"));
            return error;
        }
        WriteLogLine(QStringLiteral("No data for %1 s: the transfer timed out").arg(_timeoutSeconds));
        return QNetworkReply::TimeoutError;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error status is logged in addition to the error Qt derives from it: a 404 is logged here
    // and then returned as Qt's code. A 302 carries no Qt error and ends as
    // ResultUnexpectedStatus, as does an error-free reply without a status, whose value reads as
    // 0.
    if (status.isValid() && !IsSuccessStatus(status.toInt())) {
        WriteLogLine(QStringLiteral("Server answered HTTP %1 %2")
                         .arg(status.toInt())
                         .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    }
    if (error != QNetworkReply::NoError)
        return error;
    // Qt reports no error for a redirect or any other answer it does not follow.
    return IsSuccessStatus(status.toInt()) ? ResultSuccess : ResultUnexpectedStatus;
}

// Only logs. As ignoreSslErrors is not called on the reply, Qt fails the transfer, and
// slotFinished receives it as an error.
void AwsBucketDownloader::slotSslErrors(QNetworkReply*, const QList<QSslError>& errors)
{
    WriteLogLine(QStringLiteral("SslErrors: ") + _target->LocalPath());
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
    if (reply && _target->IsOpen())
        AppendAvailableBytes(reply);
}

void AwsBucketDownloader::AppendAvailableBytes(QNetworkReply* reply)
{
    if (_writeFailed)
        return;
    QString problem;
    if (_target->Append(reply->readAll(), &problem))
        return;
    WriteLogLine(problem);
    // Set before abort, because abort leads back here through slotFinished: the flag stops a
    // second write attempt and lets ResultOf name the cause.
    _writeFailed = true;
    reply->abort();
}

void AwsBucketDownloader::WriteLogLine(const QString& line)
{
    // A log that could not be opened does not stop a download; its lines are dropped.
    if (!_logFile.isOpen())
        return;
    QTextStream stream(&_logFile);
    stream << line << '\n';
    stream.flush();
    // Each line reaches the disk at once: the log stays open for the downloader's life.
    _logFile.flush();
}

// Closes the entry with a blank line and hands the result back unchanged, so that Download can log
// and return in one statement.
qint32 AwsBucketDownloader::EndLogEntry(qint32 result)
{
    WriteLogLine(result == ResultSuccess ? QStringLiteral("successful")
                                         : QStringLiteral("failed: ErrorNo %1").arg(result));
    WriteLogLine(QString());
    return result;
}
