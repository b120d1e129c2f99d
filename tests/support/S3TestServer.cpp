// Reading the S3 test server's status file ("key=value" lines).
#include "S3TestServer.h"

#include "TextFiles.h"

#include <QFile>
#include <QTextStream>

namespace orv::test {

// Loads the status file into a key-value map on the first call of Get and answers later questions
// from that map, so a change of the file during the run goes unseen. Without the file the map
// stays empty, which IsReady reports as not ready and Problem explains.
const S3TestServer& S3TestServer::Get()
{
    static const S3TestServer server;
    return server;
}

S3TestServer::S3TestServer()
    : _statusFile(QStringLiteral(ORV_S3_STATUS_FILE))
{
    QFile file(_statusFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const int equals = line.indexOf(QLatin1Char('='));
        // Splits at the first '=', so "k=a=b" gives "a=b" for "k". Lines without '=' or with
        // nothing before it are skipped, and a repeated key keeps its last value.
        if (equals > 0)
            _values.insert(line.left(equals), line.mid(equals + 1));
    }
}

QString S3TestServer::Problem() const
{
    if (_values.isEmpty())
        return QStringLiteral("no status file %1: run the tests through ctest, whose fixture "
                              "S3ServerStart starts the server").arg(_statusFile);
    return QStringLiteral("%1 (status %2 in %3)")
        .arg(_values.value(QStringLiteral("reason")), _values.value(QStringLiteral("status")), _statusFile);
}

// Trimmed because a line end in the file would otherwise become part of the key; Object returns
// its bytes untouched.
QByteArray S3TestServer::SecretKey() const
{
    return QByteArray::fromStdString(ReadText(Value("secret_key_file").toStdString())).trimmed();
}

QByteArray S3TestServer::Object(const QString& key) const
{
    return QByteArray::fromStdString(ReadText((Value("objects_dir") + QLatin1Char('/') + key).toStdString()));
}

} // namespace orv::test
