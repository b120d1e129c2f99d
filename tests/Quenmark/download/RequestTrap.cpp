// Counting the connections that reach a test's stand-in proxy, and answering them as
// a misbehaving peer would.
#include "RequestTrap.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace orv::test {

// Builds scripts for a peer and plays them on a loopback port. The trap counts a connection as it
// accepts it, then aborts it or, with a script, hands it to Serve, which collects the request's
// head, stores it and writes the answer, followed by the drip on a timer. It all runs in slots of
// the test's own thread, so nothing is accepted or sent until that thread processes events.
PeerScript Answering(QByteArray answer)
{
    PeerScript script;
    script.answer = std::move(answer);
    return script;
}

PeerScript FallingSilent(QByteArray answer)
{
    PeerScript script = Answering(std::move(answer));
    script.close = false;
    return script;
}

PeerScript Dripping(QByteArray answer, QByteArray drip, int bytes, int milliseconds)
{
    PeerScript script = Answering(std::move(answer));
    script.drip = std::move(drip);
    script.dripBytes = bytes;
    script.dripMilliseconds = milliseconds;
    return script;
}

QByteArray HttpHead(const char* statusLine, const QByteArray& headers, std::optional<qsizetype> contentLength)
{
    QByteArray head = QByteArray(statusLine) + "\r\n" + headers;
    // A length of 0 still writes the header; only an absent length leaves it out.
    if (contentLength)
        head += "Content-Length: " + QByteArray::number(static_cast<qlonglong>(*contentLength)) + "\r\n";
    return head + "\r\n";
}

RequestTrap::RequestTrap()
{
    EXPECT_TRUE(_server.listen(QHostAddress::LocalHost)) << _server.errorString().toStdString();
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            ++_connections;
            if (_script) {
                Serve(socket);
            } else {
                socket->abort();
                socket->deleteLater();
            }
        }
    });
}

RequestTrap::RequestTrap(PeerScript script)
    : RequestTrap()
{
    // Listening began in the delegated constructor, but connections are accepted from the event
    // loop, so the script is in place before the first one.
    _script = std::move(script);
}

void RequestTrap::Serve(QTcpSocket* socket)
{
    // The socket and its timer belong to the server, so that both end with the test.
    socket->setParent(&_server);
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        if (received->contains("\r\n\r\n"))
            return;
        *received += socket->readAll();
        // The whole buffer is searched, as the blank line may be split between two reads.
        const int end = received->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        _lastRequest = received->left(end);
        const PeerScript& script = *_script;
        socket->write(script.answer);
        if (script.drip.isEmpty()) {
            if (script.close)
                socket->disconnectFromHost();
            return;
        }
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, &script] {
            // mid() stops at the end of the data: five bytes in pieces of two go out as 2, 2 and
            // 1, and the count of 6 ends the timer. The piece size must be above zero, or the
            // count never gets there.
            socket->write(script.drip.mid(*sent, script.dripBytes));
            *sent += script.dripBytes;
            if (*sent < script.drip.size())
                return;
            timer->stop();
            if (script.close)
                socket->disconnectFromHost();
        });
        timer->start(script.dripMilliseconds);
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
    // The number is read while the server listens; leaving the function destroys the server and
    // frees the port.
    return server.serverPort();
}

} // namespace orv::test
