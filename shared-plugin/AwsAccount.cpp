// Reading the downloader's account: settings for what stands in every URL anyway, a
// private source for the secret access key.
#include "AwsAccount.h"

#include "Quenmark/PluginSettings.h"
#include "Quenmark/RegularFile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kBucketUrlKey[] = "BucketUrl";
const char kAccessKeyIdKey[] = "Password";
const char kSecretKeyFileKey[] = "SecretKeyFile";
const char kSecretKeyVariable[] = "ORV_SECRET_KEY";

QString SettingText(const char* key)
{
    // A setting that is absent or holds only blanks comes back as empty text, which the callers
    // take as missing.
    return PluginSettings().value(QString::fromLatin1(key)).toString().trimmed();
}

QString Refusal(const QString& path, const QString& reason)
{
    // The two-argument form of arg fills both places in one pass, so a path that itself contains
    // %2 is shown as it is and does not receive the reason.
    return QStringLiteral("Secret key file \"%1\" refused: %2").arg(path, reason);
}

// The key file must be a regular file of the user that no one else may read or change;
// the checks run on the opened file, so a file swapped in after them is never read.
QByteArray ReadSecretKeyFile(const QString& path, QString* problem)
{
    QFile file;
    QString reason;
    // Only an opened file gets past this switch. The other outcomes return an empty key with the
    // problem set, the pair that SecretKey hands on to Problem.
    switch (OpenRegularFile(path, &file, &reason)) {
    case RegularFileStatus::Opened:
        break;
    case RegularFileStatus::Missing:
        *problem = Refusal(path, QStringLiteral("it does not exist"));
        return {};
    case RegularFileStatus::NotRegular:
        *problem = Refusal(path, QStringLiteral("it is not a regular file"));
        return {};
    case RegularFileStatus::Unreadable:
        *problem = Refusal(path, QStringLiteral("it cannot be opened (%1)").arg(reason));
        return {};
    }
    struct stat status {};
    if (fstat(file.handle(), &status) != 0) {
        *problem = Refusal(path, QStringLiteral("it cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    if (status.st_uid != geteuid()) {
        *problem = Refusal(path, QStringLiteral("it does not belong to the user"));
        return {};
    }
    // A single permission bit for group or others refuses the file: mode 0600 leaves 0 under the
    // mask and passes, 0640 leaves 0040 and is refused.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *problem = Refusal(path, QStringLiteral("users other than its owner may access it"));
        return {};
    }
    // The line end that an editor leaves after the key must go, since it would otherwise be signed
    // with as part of the key.
    const QByteArray key = file.readAll().trimmed();
    if (key.isEmpty())
        *problem = Refusal(path, QStringLiteral("it holds no key"));
    return key;
}

} // namespace

QString AwsAccount::BucketUrl()
{
    return SettingText(kBucketUrlKey);
}

QString AwsAccount::AccessKeyId()
{
    return SettingText(kAccessKeyIdKey);
}

QByteArray AwsAccount::SecretKey(QString* problem)
{
    QString ignored;
    QString& reason = problem ? *problem : ignored;
    // A non-blank variable wins, and the key file is then neither opened nor checked; a blank one
    // counts as unset.
    const QByteArray fromEnvironment = qgetenv(kSecretKeyVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString path = SettingText(kSecretKeyFileKey);
    if (path.isEmpty()) {
        reason = QStringLiteral("no secret access key (environment variable %1 or setting %2)")
                     .arg(QString::fromLatin1(kSecretKeyVariable), QString::fromLatin1(kSecretKeyFileKey));
        return {};
    }
    return ReadSecretKeyFile(path, &reason);
}

// Collects the gaps instead of stopping at the first, so one line can name both settings and the
// secret. The key is really read here, so a refused file shows up before a request is made.
QString AwsAccount::Problem()
{
    QStringList missing;
    if (BucketUrl().isEmpty())
        missing << QStringLiteral("setting %1 missing").arg(QString::fromLatin1(kBucketUrlKey));
    if (AccessKeyId().isEmpty())
        missing << QStringLiteral("setting %1 missing").arg(QString::fromLatin1(kAccessKeyIdKey));
    QString secretProblem;
    if (SecretKey(&secretProblem).isEmpty())
        missing << secretProblem;
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Account incomplete: ") + missing.join(QStringLiteral("; "));
}
