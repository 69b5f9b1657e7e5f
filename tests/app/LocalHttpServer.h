#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for the update tests: one fixed answer per path, one request
// per connection. A path without an answer gets 404.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, qint64 announcedLength = -1, qint64 sentBytes = -1,
               bool stall = false, QByteArray location = {}, bool endless = false)
            : status(status)
            , body(std::move(body))
            , announcedLength(announcedLength)
            , sentBytes(sentBytes)
            , stall(stall)
            , location(std::move(location))
            , endless(endless)
        {
        }
        // A body without end: `body` (or "x") again and again until the client goes.
        static Answer withoutEnd(QByteArray body = "x", qint64 announcedLength = -2)
        {
            return Answer{200, std::move(body), announcedLength, -1, false, {}, true};
        }
        int status = 200;
        QByteArray body;
        // Content-Length as announced; -1 announces the body's real size, -2 announces none.
        qint64 announcedLength = -1;
        // Bytes of the body that are sent; -1 sends all of it.
        qint64 sentBytes = -1;
        // After the sent bytes the connection stays open and silent.
        bool stall = false;
        QByteArray location;
        bool endless = false;
    };

    LocalHttpServer();
    // "http://127.0.0.1:<port>"
    QString root() const;
    quint16 port() const { return m_server.serverPort(); }
    void answer(const QString &path, const Answer &answer) { m_answers.insert(path, answer); }
    void answer(const QString &path, const QByteArray &body) { m_answers.insert(path, Answer{200, body}); }
    // The paths requested so far, in order.
    QStringList requests() const { return m_requests; }
    // Body bytes handed to the network for answers without end, all paths together.
    qint64 endlessBytesSent() const { return m_endlessBytesSent; }

private:
    void accept();
    void respond(QTcpSocket *socket);
    void sendWithoutEnd(QTcpSocket *socket, const QByteArray &piece);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QStringList m_requests;
    qint64 m_endlessBytesSent = 0;
};
