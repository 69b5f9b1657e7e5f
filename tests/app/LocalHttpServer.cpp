/*
 * Answers HTTP requests on the local machine with responses prepared per path. accept ties each
 * new socket to respond, which collects the request head, records the path and sends the answer;
 * one without end is passed on to sendWithoutEnd. Everything hangs on Qt signals, so an event loop
 * has to run in this thread.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system choose a free port, which root() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

QString LocalHttpServer::root() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::accept()
{
    // One signal may stand for several waiting connections, so all are fetched.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { respond(socket); });
    }
}

void LocalHttpServer::respond(QTcpSocket *socket)
{
    // A head may arrive in pieces, so what came before is kept in a property of the socket.
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    m_requests.append(path);

    const Answer answer = m_answers.value(path, Answer{404, "not found"});
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nConnection: close\r\n";
    // A body of 10 bytes with announcedLength 20 announces 20, so the client sees a download cut
    // short.
    if (answer.announcedLength != -2)
        response += "Content-Length: " +
                    QByteArray::number(answer.announcedLength >= 0 ? answer.announcedLength : answer.body.size()) +
                    "\r\n";
    if (!answer.location.isEmpty())
        response += "Location: " + answer.location + "\r\n";
    response += "\r\n";
    if (answer.endless) {
        socket->write(response);
        sendWithoutEnd(socket, answer.body.isEmpty() ? QByteArray("x") : answer.body);
        return;
    }
    response += answer.sentBytes >= 0 ? answer.body.left(answer.sentBytes) : answer.body;
    socket->write(response);
    if (answer.stall) {
        return;
    }
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

void LocalHttpServer::sendWithoutEnd(QTcpSocket *socket, const QByteArray &piece)
{
    QByteArray chunk;
    // An empty piece would never fill the chunk, which is why respond puts "x" in its place.
    while (chunk.size() < 64 * 1024)
        chunk += piece;
    auto more = [this, socket, chunk] {
        // Only as much ahead as the kernel takes, so a client that stops reading stops the server.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            m_endlessBytesSent += chunk.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, more);
    more();
}
