// A loopback port that stands in for the proxy where a test needs a peer that no real
// server would be: it counts the connections made to it and, unless told otherwise,
// closes each at once; with a script it answers each request as the script says (a
// redirect, headers and then silence, a slow drip, a body cut short).
#pragma once

#include <QByteArray>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

namespace orv::test {

// What the peer sends once a request's head has arrived.
struct PeerScript {
    // Sent at once: usually the status line and headers, maybe part of a body.
    QByteArray answer;
    // Then sent in pieces of `dripBytes`, one every `dripMilliseconds`.
    QByteArray drip;
    int dripBytes = 1;
    int dripMilliseconds = 0;
    // Close the connection once all is sent; otherwise keep it open and say nothing.
    bool close = true;
};

// A peer that sends `answer` and closes the connection.
PeerScript Answering(QByteArray answer);
// A peer that sends `answer` (maybe nothing) and then keeps the connection open, silent.
PeerScript FallingSilent(QByteArray answer);
// A peer that sends `answer`, then `drip` in pieces of `bytes`, one every `milliseconds`,
// and closes the connection.
PeerScript Dripping(QByteArray answer, QByteArray drip, int bytes, int milliseconds);

// An HTTP head for a script: the status line, the headers given (each ending in CRLF)
// and, for a body that is given, its Content-Length.
QByteArray HttpHead(const char* statusLine, const QByteArray& headers, std::optional<qsizetype> contentLength);

class RequestTrap {
public:
    RequestTrap();
    explicit RequestTrap(PeerScript script);

    quint16 Port() const { return _server.serverPort(); }
    // Connections seen so far, after letting pending ones arrive.
    int Connections();
    // The head of the last request received (request line and headers).
    QByteArray LastRequest() const { return _lastRequest; }

private:
    void Serve(QTcpSocket* socket);

    QTcpServer _server;
    std::optional<PeerScript> _script;
    int _connections = 0;
    QByteArray _lastRequest;
};

// A loopback port on which nothing listens.
quint16 ClosedPort();

} // namespace orv::test
