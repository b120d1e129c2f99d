// The account that signs the downloader's requests. The bucket host ("BucketUrl") and
// the access key id ("Password") are plug-in user settings; the secret access key is
// never a setting: it comes from the environment variable ORV_SECRET_KEY or from the
// file named by the setting "SecretKeyFile", which only its owner may access.
#pragma once

#include <QByteArray>
#include <QString>

class AwsAccount {
public:
    AwsAccount() = delete;

    static QString BucketUrl();
    static QString AccessKeyId();
    // The secret access key; empty when none is configured or its file is refused, and
    // `problem` (when given) then says why, naming the file but never the key.
    static QByteArray SecretKey(QString* problem);
    // Empty when the account is complete, else one line naming what is missing or refused.
    static QString Problem();
};
