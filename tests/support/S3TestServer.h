// The S3 test server that the CTest fixture "S3Server" started for this test run, as
// its status file describes it: radosgw behind the loopback forwarding proxy, the test
// bucket's host and account, the test CA and the uploaded objects.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <string>

// In a fixture's SetUp: without the server the test is skipped, but fails where CI is set,
// since CI starts the server and a server that did not start must not pass as skipped tests.
#define ORV_REQUIRE_S3_TEST_SERVER() \
    do { \
        const auto& server = orv::test::S3TestServer::Get(); \
        if (!server.IsReady()) { \
            const std::string problem = "The S3 test server is not available: " + server.Problem().toStdString(); \
            if (!qEnvironmentVariableIsEmpty("CI")) \
                GTEST_FAIL() << problem; \
            GTEST_SKIP() << problem; \
        } \
    } while (false)

namespace orv::test {

class S3TestServer {
public:
    // Read once per process from the status file.
    static const S3TestServer& Get();

    bool IsReady() const { return _values.value(QStringLiteral("status")) == QLatin1String("ready"); }
    // Why the server is not there, for the skip message.
    QString Problem() const;

    QString BucketHost() const { return Value("bucket_host"); }
    QString AccessKeyId() const { return Value("access_key"); }
    // Throws when the server's file cannot be read.
    QByteArray SecretKey() const;
    QString CaFile() const { return Value("ca_file"); }
    // The proxy ports: as it comes, at a limited rate, and cut off after half the body.
    quint16 ProxyPort() const { return Value("proxy_port").toUShort(); }
    quint16 SlowProxyPort() const { return Value("slow_proxy_port").toUShort(); }
    quint16 CutProxyPort() const { return Value("cut_proxy_port").toUShort(); }
    // The bytes that were uploaded as the object `key`.
    QByteArray Object(const QString& key) const;

private:
    S3TestServer();
    QString Value(const char* key) const { return _values.value(QString::fromLatin1(key)); }

    QString _statusFile;
    QMap<QString, QString> _values;
};

} // namespace orv::test
