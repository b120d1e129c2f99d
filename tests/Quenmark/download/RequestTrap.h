// A loopback port that stands in for the proxy where a test expects no request, or a
// refused one: it counts the connections made to it and closes each at once.
#pragma once

#include <QTcpServer>

namespace orv::test {

class RequestTrap {
public:
    RequestTrap();

    quint16 Port() const { return _server.serverPort(); }
    // Connections seen so far, after letting pending ones arrive.
    int Connections();

private:
    QTcpServer _server;
    int _connections = 0;
};

// A loopback port on which nothing listens.
quint16 ClosedPort();

} // namespace orv::test
