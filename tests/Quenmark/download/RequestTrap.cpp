// Counting and closing the connections that reach a test's stand-in proxy.
#include "RequestTrap.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orv::test {

RequestTrap::RequestTrap()
{
    EXPECT_TRUE(_server.listen(QHostAddress::LocalHost)) << _server.errorString().toStdString();
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            ++_connections;
            socket->abort();
            socket->deleteLater();
        }
    });
}

int RequestTrap::Connections()
{
    QCoreApplication::processEvents();
    return _connections;
}

quint16 ClosedPort()
{
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return server.serverPort();
}

} // namespace orv::test
